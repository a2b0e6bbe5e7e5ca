// What the signed-in app costs in the foreground and in the background: the requests it
// sends (as the server receives them, every operation) and the CPU time of the interface thread
// and of the whole process, over the same stretch of idle time in each state, on each screen that
// refreshes by itself: the family's wall (with the unread-count polling) and an open message
// thread, then, signed in as staff, a thread opened in the staff scene.
//   bench-background [seconds=60]
// The application state is driven as Qt would drive it on a phone (ApplicationState). Goal: no
// request at all in the background, and a request at once back in the foreground, on every screen.
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>
#include <cstdlib>

#include "AppBenchSupport.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/MessagesManager.h"
#include "runtime/ApplicationState.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "session/PanelNavigationManager.h"

using namespace jardin;

namespace {

struct Stretch {
    int serverRequests = 0;  // every operation the server received
    int clientReplies = 0;   // every reply the app's network manager finished, media included
    double processCpuMs = 0;
    double guiCpuMs = 0;
};

Stretch measure(AppBenchSupport& bench, int seconds, int& replies) {
    const int requests0 = static_cast<int>(bench.server().receivedRequests().size());
    const int replies0 = replies;
    const double cpu0 = AppBenchSupport::cpuMs();
    const double gui0 = AppBenchSupport::threadCpuMs();
    bench.idle(seconds * 1000);
    return {static_cast<int>(bench.server().receivedRequests().size()) - requests0,
            replies - replies0, AppBenchSupport::cpuMs() - cpu0,
            AppBenchSupport::threadCpuMs() - gui0};
}

void print(const char* state, const Stretch& stretch, int seconds) {
    std::printf(
        "  %-11s %3d s: %4d requests at the server, %4d replies in the app, CPU %8.1f ms "
        "(interface thread %8.1f ms)\n",
        state, seconds, stretch.serverRequests, stretch.clientReplies, stretch.processCpuMs,
        stretch.guiCpuMs);
}

// The screen as it is, left alone for `seconds` in the foreground, then as long in the
// background, then back. True when nothing went out in the background and a request did at once
// on return.
bool measureScreen(AppBenchSupport& bench, const char* screen, int seconds, int& replies) {
    const Stretch foreground = measure(bench, seconds, replies);
    ApplicationState::instance().setActive(false);
    const Stretch background = measure(bench, seconds, replies);
    ApplicationState::instance().setActive(true);
    const int before = static_cast<int>(bench.server().receivedRequests().size());
    bench.waitFor(
        [&] { return static_cast<int>(bench.server().receivedRequests().size()) > before; }, 5000);
    const bool askedOnReturn = static_cast<int>(bench.server().receivedRequests().size()) > before;

    std::printf("%s\n", screen);
    print("foreground", foreground, seconds);
    print("background", background, seconds);
    std::printf("  back in the foreground: %s\n",
                askedOnReturn ? "a request went out at once" : "no request within 5 s");
    return background.serverRequests == 0 && askedOnReturn;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    server::DemoServer::Options options;
    options.recordLimit = 100000;
    AppBenchSupport bench(options);
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    bench.waitShown(QStringLiteral("postCard"));
    bench.idle(3000);  // the first page, its pictures and the first poll settle

    int replies = 0;
    QObject::connect(&Platform::instance().network(), &QNetworkAccessManager::finished,
                     [&](QNetworkReply*) { ++replies; });

    bool quiet = measureScreen(bench, "wall", seconds, replies);

    bench.navigation()->ShowPanel(QStringLiteral("messages"));
    auto* list = Scene::find<MessagesManager>();
    auto* thread = Scene::find<ConversationMessagesPanel>();
    if (!list || !thread) {
        std::fprintf(stderr, "no conversation list or thread panel in the scene\n");
        return 1;
    }
    list->ShowConversationMessages(2);  // the family's conversation with 3 seeded messages
    if (!bench.waitFor([&] { return !thread->instantiatedMessages().isEmpty(); })) {
        std::fprintf(stderr, "the thread never showed its messages\n");
        return 1;
    }
    bench.idle(1000);
    quiet = measureScreen(bench, "open message thread", seconds, replies) && quiet;

    // The staff scene: a thread opened from the message history refreshes the same way.
    thread->CloseConversation();
    bench.navigation()->ShowPanel(QStringLiteral("wall"));
    if (!bench.click(QStringLiteral("logoutButton")) ||
        !bench.waitShown(QStringLiteral("loginButton")) ||
        !bench.signIn(QStringLiteral("maestra.ana@jardin.demo"), QStringLiteral("jardin123"),
                      QStringLiteral("teacherTopBar"))) {
        std::fprintf(stderr, "could not sign in as staff\n");
        return 1;
    }
    auto* staffThread = Scene::find<ConversationMessagesPanel>();
    if (!staffThread) {
        std::fprintf(stderr, "no thread panel in the staff scene\n");
        return 1;
    }
    staffThread->ShowConversationMessages(2);  // maestra.ana's thread with familia.gomez
    if (!bench.waitFor([&] { return !staffThread->instantiatedMessages().isEmpty(); })) {
        std::fprintf(stderr, "the staff thread never showed its messages\n");
        return 1;
    }
    bench.idle(1000);
    quiet = measureScreen(bench, "staff: open message thread", seconds, replies) && quiet;
    return quiet ? 0 : 1;
}
