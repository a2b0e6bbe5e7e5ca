// What the signed-in family's app does while it sits on the wall: CPU time, notification polls,
// frame clock ticks, rendered frames and every wake-up of the interface thread over a stretch of
// idle time, and the pause between a poll's answer and the next poll as the server sees it.
//   bench-idle-polling [seconds=60]
// Between two polls the process should sleep: no frames, no frame clock ticks, no timer but the
// poll's. A wake-up is a return of the thread's event dispatcher from waiting (so QML timers,
// animations, sockets and posted events all count); the events delivered are listed by kind and
// receiver, and every animation and QML timer left running is named with its QML file.
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSet>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "AppBenchSupport.h"
#include "runtime/Platform.h"

using namespace jardin;

namespace {

// Counts the events that woke the GUI thread, by kind and receiver, and tells the frames and
// frame clock ticks that follow a poll's answer (within a second) from the others.
class WakeUpCounter : public QObject {
  public:
    explicit WakeUpCounter(const FrameClock& frames) : frames_(frames) {
        clock_.start();
        lastTicks_ = frames.frameCount();
    }

    QMap<QString, int> timers;
    QMap<QString, int> updateRequests;
    QMap<QString, int> otherEvents;
    int wakeUps = 0;
    int ticksAfterPoll = 0, otherTicks = 0;
    int framesAfterPoll = 0, otherFrames = 0;

    void pollAnswered() {
        countTicks();
        lastPollMs_ = clock_.elapsed();
    }
    void frameSwapped() { ++(afterPoll(clock_.elapsed()) ? framesAfterPoll : otherFrames); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        countTicks();
        eventMs_ = clock_.elapsed();
        if (event->type() == QEvent::Timer)
            ++timers[describe(receiver)];
        else if (event->type() == QEvent::UpdateRequest)
            ++updateRequests[describe(receiver)];
        else
            ++otherEvents[QStringLiteral("%1 to %2")
                              .arg(eventName(event->type()), describe(receiver))];
        return false;
    }

  private:
    bool afterPoll(qint64 ms) const { return lastPollMs_ >= 0 && ms - lastPollMs_ < 1000; }
    // Ticks seen now happened while the previous event was delivered.
    void countTicks() {
        const quint64 ticks = frames_.frameCount() - lastTicks_;
        lastTicks_ = frames_.frameCount();
        (afterPoll(eventMs_) ? ticksAfterPoll : otherTicks) += static_cast<int>(ticks);
    }

    static QString eventName(QEvent::Type type) {
        const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        return name ? QString::fromLatin1(name) : QString::number(int(type));
    }
    static QString describe(QObject* object) {
        QString text = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            text += "(" + object->objectName() + ")";
        if (QObject* parent = object->parent())
            text += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
        return text;
    }

    const FrameClock& frames_;
    QElapsedTimer clock_;
    qint64 lastPollMs_ = -1;
    qint64 eventMs_ = 0;
    quint64 lastTicks_ = 0;
};

QString qmlSource(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
        if (QQmlContext* context = QQmlEngine::contextForObject(o))
            return context->baseUrl().fileName();
    return QStringLiteral("?");
}

QString namedAncestor(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
        if (!o->objectName().isEmpty())
            return o->objectName();
    return QStringLiteral("-");
}

// Animations (and controls that animate, like a running BusyIndicator) still running.
void listRunningAnimations(QObject* object, QSet<QObject*>& seen, QStringList& out) {
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    const QMetaObject* meta = object->metaObject();
    bool animation = false;
    for (const QMetaObject* m = meta; m && !animation; m = m->superClass()) {
        const QByteArray name(m->className());
        animation = name == "QQuickAbstractAnimation" || name == "QQuickAnimator" ||
                    name == "QQuickBusyIndicator" || name == "QQmlTimer";
    }
    if (animation && object->property("running").toBool()) {
        const auto* item = qobject_cast<QQuickItem*>(object);
        out << QStringLiteral("%1 in %2 under \"%3\"%4")
                   .arg(QString::fromLatin1(meta->className()), qmlSource(object),
                        namedAncestor(object),
                        item && !item->isVisible() ? QStringLiteral(" (invisible)") : QString());
    }
    for (QObject* child : object->children())
        listRunningAnimations(child, seen, out);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            listRunningAnimations(child, seen, out);
}

using SteadyClock = std::chrono::steady_clock;

// Records when the server received each poll, from a thread of its own, so the pause after an
// answer is measured by the backend's side and not by the app's own timers.
class PollArrivals {
  public:
    explicit PollArrivals(AppBenchSupport& bench) : bench_(bench) {
        seen_ = count();
        thread_ = std::thread([this] {
            while (!stop_) {
                const int now = count();
                if (now > seen_) {
                    std::lock_guard lock(mutex_);
                    for (; seen_ < now; ++seen_)
                        arrivals_[seen_] = SteadyClock::now();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PollArrivals() { finish(); }
    void finish() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // A poll was answered: the next one the server receives is the one after every poll so far.
    void answered() { answers_.push_back({SteadyClock::now(), count()}); }
    // Milliseconds from each answer to the server's receipt of the next poll.
    std::vector<double> pauses() const {
        std::vector<double> out;
        std::lock_guard lock(mutex_);
        for (const auto& [time, polls] : answers_)
            if (const auto next = arrivals_.find(polls); next != arrivals_.end())
                out.push_back(
                    std::chrono::duration<double, std::milli>(next->second - time).count());
        return out;
    }

  private:
    int count() const { return bench_.requestsFor("getNotificationsRead"); }
    AppBenchSupport& bench_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    int seen_ = 0;
    std::map<int, SteadyClock::time_point> arrivals_;
    std::vector<std::pair<SteadyClock::time_point, int>> answers_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    AppBenchSupport bench;
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    // Let the first page of the wall, its pictures and the first poll settle.
    bench.waitShown(QStringLiteral("postCard"));
    bench.idle(3000);

    FrameClock& frames = Platform::instance().frameClock();
    int swapped = 0;
    WakeUpCounter wakeUps(frames);
    QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        ++swapped;
        wakeUps.frameSwapped();
    });
    PollArrivals arrivals(bench);
    QObject::connect(&Platform::instance().network(), &QNetworkAccessManager::finished,
                     [&](QNetworkReply* reply) {
                         const QString path = reply->url().path();
                         if (path.startsWith("/api/notifications"))
                             wakeUps.pollAnswered();
                         if (path == "/api/notifications/read")
                             arrivals.answered();
                     });
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto awake =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps.wakeUps; });
    app.installEventFilter(&wakeUps);

    const double cpu0 = AppBenchSupport::cpuMs();
    const double gui0 = AppBenchSupport::threadCpuMs();
    const int polls0 = bench.requestsFor("getNotificationsRead");
    const quint64 ticks0 = frames.frameCount();
    bench.idle(seconds * 1000);
    const double cpu = AppBenchSupport::cpuMs() - cpu0;
    const double gui = AppBenchSupport::threadCpuMs() - gui0;
    const int polls = bench.requestsFor("getNotificationsRead") - polls0;
    const quint64 ticks = frames.frameCount() - ticks0;
    app.removeEventFilter(&wakeUps);
    QObject::disconnect(awake);
    arrivals.finish();

    std::printf("Timer wake-ups of the GUI thread by receiver:\n");
    for (auto it = wakeUps.timers.cbegin(); it != wakeUps.timers.cend(); ++it)
        std::printf("  %5d  %s\n", it.value(), qPrintable(it.key()));
    std::printf("Update requests by receiver (a QSettings one is a write of the settings file):\n");
    for (auto it = wakeUps.updateRequests.cbegin(); it != wakeUps.updateRequests.cend(); ++it)
        std::printf("  %5d  %s\n", it.value(), qPrintable(it.key()));
    std::printf("Other events by kind (QEvent::Type) and receiver:\n");
    for (auto it = wakeUps.otherEvents.cbegin(); it != wakeUps.otherEvents.cend(); ++it)
        std::printf("  %5d  %s\n", it.value(), qPrintable(it.key()));
    QStringList running;
    QSet<QObject*> seen;
    listRunningAnimations(bench.window().contentItem(), seen, running);
    std::printf("Animations and QML timers running at the end: %s\n",
                running.isEmpty() ? "none" : qPrintable("\n  " + running.join("\n  ")));

    std::printf(
        "Idle on the wall for %d s: CPU %.1f ms (%.2f%% of one core; GUI thread %.1f ms), %d "
        "notification polls (one per %.1f s), %llu frame clock ticks, frame waiters left: %d "
        "(clock %s), %d frames rendered.\n",
        seconds, cpu, cpu / (seconds * 10.0), gui, polls, polls ? double(seconds) / polls : 0.0,
        static_cast<unsigned long long>(ticks), frames.waiting(),
        frames.isTicking() ? "ticking" : "stopped", swapped);
    std::printf(
        "Within a second after a poll's answer: %d frame clock ticks and %d frames; at "
        "other times: %d ticks and %d frames.\n",
        wakeUps.ticksAfterPoll, wakeUps.framesAfterPoll, wakeUps.otherTicks, wakeUps.otherFrames);
    std::printf("Wake-ups of the GUI thread: %d (%.2f per second).\n", wakeUps.wakeUps,
                double(wakeUps.wakeUps) / seconds);
    const std::vector<double> pauses = arrivals.pauses();
    if (!pauses.empty()) {
        double sum = 0, low = pauses.front(), high = pauses.front();
        for (double p : pauses) {
            sum += p;
            low = std::min(low, p);
            high = std::max(high, p);
        }
        std::printf(
            "Pause from a poll's answer to the server's receipt of the next poll: %zu pauses, mean "
            "%.1f ms, min %.1f ms, max %.1f ms (notificationsDelay 5 s).\n",
            pauses.size(), sum / pauses.size(), low, high);
    }
    return 0;
}
