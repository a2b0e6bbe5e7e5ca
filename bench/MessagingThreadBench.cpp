// An open conversation thread of 200 messages, and sending into it; then an unchanged refresh of
// a thread of 500 and of one of 5 000 messages.
//   bench-messaging-thread [seconds=60] [sends=5]
// First the demo family's thread is filled to 200 messages and opened; then, for `seconds` of
// wall time with the thread open, the process' CPU time, the interface thread's CPU time, the
// frames rendered, the refresh answers and the memory are counted. An answer that the filter
// ignores should render no frame. Then `sends` texts are sent through the composer: the time from
// the press to the frame showing the new bubble, the refreshed answer's arrival, and the frames
// between them, against the bare sendMessage round trip.
// Frames that follow neither a thread answer nor a poll come from elsewhere; one seen here: the
// caret timers of the hidden login fields, when a field kept its cursor after signing in.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBenchSupport.h"
#include "Median.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/MessagesManager.h"
#include "messaging/SendMessageButton.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/WebServicesUtility.h"
#include "session/PanelNavigationManager.h"

using namespace jardin;

namespace {

constexpr int kConversation = 2;  // the family's conversation without title, 3 seeded messages
constexpr int kThreadSize = 200;
// Two more of the family's conversations, seeded long, for the unchanged refresh.
constexpr int kShortThread = 1;
constexpr int kLongThread = 3;
constexpr int kShortThreadMessages = 500;
constexpr int kLongThreadMessages = 5000;
constexpr int kUnchangedRounds = 20;

// One refresh of a thread as the panel asks for it: the messages it holds, the bytes of the
// request and answer heads and of the body as it travelled, and the interface thread's CPU time
// from the send to the outcome.
struct Refresh {
    int messages = 0;
    bool unchanged = false;
    qint64 wireBytes = 0;
    double threadMs = 0;
};

Refresh refreshThread(int conversation) {
    Refresh refresh;
    qint64 wire = 0;
    auto onFinished = QObject::connect(
        &Platform::instance().network(), &QNetworkAccessManager::finished,
        [&](QNetworkReply* reply) {
            wire += reply->url().toEncoded().size() + 16;
            for (const QByteArray& name : reply->request().rawHeaderList())
                wire += name.size() + reply->request().rawHeader(name).size() + 4;
            for (const auto& [name, value] : reply->rawHeaderPairs())
                wire += name.size() + value.size() + 4;
            wire += 17 + reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        });
    // Waited for without polling, so that the interface thread's time is the refresh's own.
    QEventLoop loop;
    bool done = false;
    Routines routines;
    const double before = AppBenchSupport::threadCpuMs();
    routines.start([](int conversation, Refresh& refresh, bool& done, QEventLoop& loop) -> Routine {
        const UrlParams map{{QStringLiteral("CONVERSATIONID"),
                             QStringLiteral("conversationID=%1").arg(conversation)}};
        const auto result = co_await call<Messages>(
            WebServicesUtility::GetGetWebRequest(GameServices::openConversation, map));
        if (const Messages* data = result.data())
            refresh.messages = data->messages ? int(data->messages->size()) : 0;
        refresh.unchanged = result.unchanged;
        done = true;
        loop.quit();
    }(conversation, refresh, done, loop));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    refresh.threadMs = AppBenchSupport::threadCpuMs() - before;
    QObject::disconnect(onFinished);
    refresh.wireBytes = wire;
    return refresh;
}

// POSTs one sendMessage form with the given token; the time it took in milliseconds.
double postMessage(QNetworkAccessManager& network, const QString& baseUrl, const QByteArray& token,
                   const QString& text) {
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/api/conversation/message")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setRawHeader("Authorization", "Bearer " + token);
    QUrlQuery form;
    form.addQueryItem("ConversationId", QString::number(kConversation));
    form.addQueryItem("Message", text);
    form.addQueryItem("CreationDate",
                      QString::number(Ticks::fromLocal(QDateTime::currentDateTime())));
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = network.post(request, form.query(QUrl::FullyEncoded).toUtf8());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (reply->error() != QNetworkReply::NoError) {
        std::fprintf(stderr, "sendMessage failed: %s\n", qPrintable(reply->errorString()));
        std::exit(1);
    }
    reply->deleteLater();
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int sends = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    server::DemoServer::Options options;
    options.longThreads = {{kShortThread, kShortThreadMessages},
                           {kLongThread, kLongThreadMessages}};
    AppBenchSupport bench(options);
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "the app did not start or sign in\n");
        return 1;
    }
    QNetworkAccessManager network;
    const QString baseUrl = QString::fromStdString(bench.server().baseUrl());
    const QByteArray token =
        QByteArray::fromStdString(bench.server().issueTokenFor("familia.gomez@jardin.demo"));
    for (int i = 3; i < kThreadSize; ++i)
        postMessage(network, baseUrl, token, QStringLiteral("Mensaje de prueba número %1").arg(i));

    bench.navigation()->ShowPanel(QStringLiteral("messages"));
    auto* list = Scene::find<MessagesManager>();
    auto* thread = Scene::find<ConversationMessagesPanel>();
    auto* composer = Scene::find<SendMessageButton>();
    if (!list || !thread || !composer) {
        std::fprintf(stderr, "no list, thread panel or composer in the scene\n");
        return 1;
    }
    list->ShowConversationMessages(kConversation);
    if (!bench.waitFor([&] { return thread->instantiatedMessages().size() == kThreadSize; })) {
        std::fprintf(stderr, "the thread never showed %d messages\n", kThreadSize);
        return 1;
    }
    // No field keeps the focus (a focused composer blinks its caret twice a second).
    bench.idle(1000);
    if (QQuickItem* focused = bench.window().activeFocusItem()) {
        std::printf("Focus was on %s \"%s\"; taken away.\n", focused->metaObject()->className(),
                    qPrintable(focused->objectName()));
        focused->setFocus(false);
    }
    bench.idle(500);

    // Frames within half a second of a thread answer are counted apart from the others (the
    // notification poll and its indicators).
    int frames = 0, framesAfterAnswer = 0, framesAfterPoll = 0;
    QElapsedTimer sinceAnswer, sincePoll;
    QObject::connect(&Platform::instance().network(), &QNetworkAccessManager::finished,
                     [&](QNetworkReply* reply) {
                         if (reply->url().path() == QLatin1String("/api/conversation/open"))
                             sinceAnswer.start();
                         else if (reply->url().path() == QLatin1String("/api/notifications/read"))
                             sincePoll.start();
                     });
    QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        ++frames;
        const bool afterPoll = sincePoll.isValid() && sincePoll.elapsed() < 500;
        if (afterPoll)
            ++framesAfterPoll;
        else if (sinceAnswer.isValid() && sinceAnswer.elapsed() < 500)
            ++framesAfterAnswer;
    });
    int rebuilds = 0;
    QObject::connect(thread, &ConversationMessagesPanel::messagesRebuilt, [&] { ++rebuilds; });

    // The open thread, left alone.
    const int fetchesBefore = bench.requestsFor("openConversation");
    const double cpuBefore = AppBenchSupport::cpuMs();
    const double threadCpuBefore = AppBenchSupport::threadCpuMs();
    const long rssBefore = AppBenchSupport::residentKiB();
    frames = 0;
    framesAfterAnswer = 0;
    framesAfterPoll = 0;
    QElapsedTimer wall;
    wall.start();
    bench.idle(seconds * 1000);
    const double wallMs = wall.nsecsElapsed() / 1e6;
    const double cpu = AppBenchSupport::cpuMs() - cpuBefore;
    const double threadCpu = AppBenchSupport::threadCpuMs() - threadCpuBefore;
    const int fetches = bench.requestsFor("openConversation") - fetchesBefore;
    const int idleFrames = frames;
    std::printf(
        "Open thread of %d messages for %.1f s of wall time: %d refresh answers, %d rebuilt; %d "
        "frame(s) rendered: %d within 0.5 s of a thread answer (and not of a poll), %d within "
        "0.5 s of a notification poll's answer; CPU %.1f ms for the "
        "process (server threads included), %.1f ms on the interface thread (all its work: "
        "%.3f ms per refresh); resident %ld KiB at the start, %ld KiB at the end, peak %ld "
        "KiB.\n",
        kThreadSize, wallMs / 1000, fetches, rebuilds, idleFrames, framesAfterAnswer,
        framesAfterPoll, cpu, threadCpu, fetches > 0 ? threadCpu / fetches : 0.0, rssBefore,
        AppBenchSupport::residentKiB(), AppBenchSupport::peakResidentKiB());

    // What one ignored answer costs the interface thread: the same answer decoded from its body
    // and offered to the filter, many times over.
    {
        QNetworkRequest request(
            QUrl(baseUrl +
                 QStringLiteral("/api/conversation/open?conversationID=%1").arg(kConversation)));
        request.setRawHeader("Authorization", "Bearer " + token);
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        constexpr int kRepeats = 200;
        const int before = static_cast<int>(thread->instantiatedMessages().size());
        const double start = AppBenchSupport::threadCpuMs();
        for (int i = 0; i < kRepeats; ++i) {
            const auto envelope = decodeJson<WebServiceOperation<Messages>>(body);
            if (envelope && envelope->firstData())
                thread->FilterConversationMessages(*envelope->firstData());
        }
        const double perAnswer = (AppBenchSupport::threadCpuMs() - start) / kRepeats;
        std::printf(
            "Ignored answer (%d bytes, %d messages): %.3f ms of interface-thread CPU to "
            "decode and filter; %s.\n",
            int(body.size()), kThreadSize, perAnswer,
            thread->instantiatedMessages().size() == before ? "nothing rebuilt" : "REBUILT");
    }

    // Sending: press to visible, against the bare round trip.
    QQuickItem* input = bench.shown(QStringLiteral("messageInput"));
    std::vector<double> visibleMs, answerMs, refreshMs, bareMs;
    std::vector<int> framesAfterRefresh;
    for (int run = 0; run < sends; ++run) {
        const QString text = QStringLiteral("Envío medido %1").arg(run + 1);
        bench.type(QStringLiteral("messageInput"), text);
        double sentAt = -1, refreshedAt = -1, shownAt = -1;
        int framesAtRefresh = 0, framesAtShown = 0;
        bool inFrame = false;
        frames = 0;
        QElapsedTimer clock;
        auto onSent = QObject::connect(composer, &SendMessageButton::messageSent,
                                       [&] { sentAt = clock.nsecsElapsed() / 1e6; });
        auto onRebuilt = QObject::connect(thread, &ConversationMessagesPanel::messagesRebuilt, [&] {
            refreshedAt = clock.nsecsElapsed() / 1e6;
            framesAtRefresh = frames;
        });
        auto onSync = QObject::connect(&bench.window(), &QQuickWindow::beforeSynchronizing, [&] {
            if (shownAt >= 0 || inFrame)
                return;
            for (QQuickItem* label :
                 bench.allShown(QStringLiteral("message_%1_text")
                                    .arg(thread->instantiatedMessages().isEmpty()
                                             ? 0
                                             : thread->instantiatedMessages().first()->GetID())))
                inFrame = inFrame || label->property("text").toString() == text;
        });
        auto onSwap = QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
            if (inFrame && shownAt < 0) {
                shownAt = clock.nsecsElapsed() / 1e6;
                framesAtShown = frames;
            }
        });
        clock.start();
        bench.click(QStringLiteral("sendButton"));
        if (!bench.waitFor([&] { return shownAt >= 0; })) {
            std::fprintf(stderr, "send %d never showed\n", run + 1);
            return 1;
        }
        QObject::disconnect(onSent);
        QObject::disconnect(onRebuilt);
        QObject::disconnect(onSync);
        QObject::disconnect(onSwap);
        visibleMs.push_back(shownAt);
        answerMs.push_back(sentAt);
        refreshMs.push_back(refreshedAt);
        framesAfterRefresh.push_back(framesAtShown - framesAtRefresh);
        std::printf(
            "send %d: answer %.1f ms, refreshed answer %.1f ms, visible %.1f ms, %d frame(s) "
            "after the refreshed answer\n",
            run + 1, sentAt, refreshedAt, shownAt, framesAtShown - framesAtRefresh);
        bench.idle(500);
    }
    Q_UNUSED(input);
    for (int i = 0; i < std::max(sends, 10); ++i)
        bareMs.push_back(postMessage(network, baseUrl, token, QStringLiteral("Ida y vuelta")));
    std::printf(
        "Send (median of %d): visible %.1f ms after the press; the sendMessage answer at %.1f ms "
        "(bare sendMessage round trip %.1f ms), the refreshed thread answer at %.1f ms, the "
        "bubble %d frame(s) after it (worst %d).\n",
        sends, median(visibleMs), median(answerMs), median(bareMs), median(refreshMs),
        median(framesAfterRefresh),
        *std::max_element(framesAfterRefresh.begin(), framesAfterRefresh.end()));

    // An unchanged thread refreshed, short and long in turn, each read once before.
    refreshThread(kShortThread);
    refreshThread(kLongThread);
    std::vector<double> shortMs, longMs, shortBytes, longBytes;
    int shortMessages = 0, longMessages = 0, unchanged = 0;
    for (int round = 0; round < kUnchangedRounds; ++round) {
        const Refresh small = refreshThread(kShortThread);
        const Refresh large = refreshThread(kLongThread);
        shortMs.push_back(small.threadMs);
        longMs.push_back(large.threadMs);
        shortBytes.push_back(double(small.wireBytes));
        longBytes.push_back(double(large.wireBytes));
        shortMessages = small.messages;
        longMessages = large.messages;
        unchanged += small.unchanged + large.unchanged;
    }
    std::printf(
        "Unchanged refresh (median of %d each, %d of %d answered unchanged): %d messages %.0f "
        "bytes "
        "on the wire, %.3f ms of interface-thread CPU; %d messages %.0f bytes, %.3f ms; long/short "
        "ratio %.2f (bytes) %.2f (time).\n",
        kUnchangedRounds, unchanged, 2 * kUnchangedRounds, shortMessages, median(shortBytes),
        median(shortMs), longMessages, median(longBytes), median(longMs),
        median(longBytes) / std::max(1.0, median(shortBytes)),
        median(longMs) / std::max(0.001, median(shortMs)));
    return 0;
}
