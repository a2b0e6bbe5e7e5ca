// What the signed-in family's app does while it sits on the wall: CPU time, notification polls,
// frame clock ticks, rendered frames and timer wake-ups over a stretch of idle time.
//   bench-idle-polling [seconds=60]
// Between two polls the process should sleep: no frames, no frame clock ticks, no timer but the
// poll's. Whatever woke the event loop is listed by receiver, and every animation left running
// is named with the QML file it comes from.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QNetworkReply>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSet>
#include <cstdio>
#include <cstdlib>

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
                    name == "QQuickBusyIndicator";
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
    QObject::connect(&Platform::instance().network(), &QNetworkAccessManager::finished,
                     [&](QNetworkReply* reply) {
                         if (reply->url().path().startsWith("/api/notifications"))
                             wakeUps.pollAnswered();
                     });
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

    std::printf("Timer wake-ups of the GUI thread by receiver:\n");
    for (auto it = wakeUps.timers.cbegin(); it != wakeUps.timers.cend(); ++it)
        std::printf("  %5d  %s\n", it.value(), qPrintable(it.key()));
    std::printf("Update requests by receiver (a QSettings one is a write of the settings file):\n");
    for (auto it = wakeUps.updateRequests.cbegin(); it != wakeUps.updateRequests.cend(); ++it)
        std::printf("  %5d  %s\n", it.value(), qPrintable(it.key()));
    QStringList running;
    QSet<QObject*> seen;
    listRunningAnimations(bench.window().contentItem(), seen, running);
    std::printf("Animations running at the end: %s\n",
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
    return 0;
}
