// The staff post and message histories of the demo server seeded at a small and at a ten times
// larger size, measured alternately, and the staff scene's reload after a deletion.
//   bench-management-history [scale=556] [runs=5]
// Two demo servers hold the demo posts and conversations `scale` / 10 and `scale` times over
// (Options::seedScale, jardin-server --seed-scale): at 556 maestra.ana has 5 004 posts and 2 226
// conversations, at 250 2 250 posts and 1 002 conversations. Signed in as her, each run points the
// app at one server and then the other: the bare requests (the same GET over Qt Network), then the
// staff scene reloaded and "Historial" opened, from the tap to the frame that shows the first post,
// the longest frame in between; then from the tap on its conversations tab (which asks for the list
// again and rebuilds both lists) to the frame that shows the first conversation. The large size's
// figures are set against the small one's: with the work linear in the data they grow ten times at
// most. Goals of the server's answers: 5 000 posts within 300 ms, 1 000 conversations within 150 ms
// (in proportion at other sizes), growth within 1.1 of linear. At the end the staff scene is
// reloaded as a deletion does, and the time to its first frame and to the history drawn again is
// compared with the scene's cold start.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBenchSupport.h"
#include "Median.h"
#include "management/TeacherPostManager.h"
#include "management/TechaerMessageManager.h"
#include "operations/Operation.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"

using namespace jardin;

namespace {

constexpr const char* kStaffEmail = "maestra.ana@jardin.demo";
constexpr const char* kTokenSecret = "bench-management-history";  // one session for both servers

// What one size of the data gives over the runs.
struct Size {
    QString baseUrl;
    QByteArray token;
    int scale = 1;
    std::size_t posts = 0, conversations = 0;
    std::vector<double> barePosts, bareConversations;
    std::vector<double> postsShown, postsLongest, conversationsShown, conversationsLongest;
};

std::size_t entries(const QByteArray& body, const char* list) {
    const auto envelope = server::Json::parse(body.toStdString(), nullptr, false);
    if (envelope.is_discarded())
        return 0;
    return envelope["operations"][0]["data"][list].size();
}

void reloadStaffScene(AppBenchSupport& app) {
    QPointer<TeacherPostManager> old = Scene::find<TeacherPostManager>();
    SceneLoader::instance()->load(SceneLoader::instance()->sceneName());
    app.waitFor([&] { return old.isNull(); }, 5000);
    app.waitShown(QStringLiteral("teacherTopBar"));
}

// One run at one size: the bare requests, then the post history and the message history, each in
// a staff scene of its own.
bool measureRun(AppBenchSupport& app, Size& size) {
    AppBenchSupport::pointServicesAt(size.baseUrl);
    const BareAnswer posts =
        bareGet(size.baseUrl, size.token, QStringLiteral("/api/teacher/posts"));
    const BareAnswer conversations =
        bareGet(size.baseUrl, size.token, QStringLiteral("/api/teacher/conversations"));
    size.barePosts.push_back(posts.ms);
    size.bareConversations.push_back(conversations.ms);
    size.posts = entries(posts.body, "posts");
    size.conversations = entries(conversations.body, "generalConversations");

    reloadStaffScene(app);
    {
        FrameWatch frames(app.window());
        QElapsedTimer timer;
        timer.start();
        app.click(QStringLiteral("staffTab_history"));
        if (!app.waitShown(QStringLiteral("postHistoryEntry0")))
            return false;
        app.waitForFrame();  // the frame that shows it
        size.postsShown.push_back(timer.nsecsElapsed() / 1e6);
        size.postsLongest.push_back(frames.longest);
    }

    reloadStaffScene(app);
    app.waitFor([] {
        auto* history = Scene::find<TechaerMessageManager>();
        return history && !history->historyListElementPrefabs().isEmpty() && !history->loading();
    });
    app.click(QStringLiteral("staffTab_history"));
    app.waitShown(QStringLiteral("historyTabs"));
    FrameWatch frames(app.window());
    QElapsedTimer timer;
    timer.start();
    bool built = false;
    QObject::connect(Scene::find<TechaerMessageManager>(), &TechaerMessageManager::historyBuilt,
                     [&] { built = true; });
    app.click(QStringLiteral("historyTab_conversations"));
    if (!app.waitFor([&] { return built; }) ||
        !app.waitShown(QStringLiteral("messageHistoryEntry0")))
        return false;
    app.waitForFrame();
    size.conversationsShown.push_back(timer.nsecsElapsed() / 1e6);
    size.conversationsLongest.push_back(frames.longest);
    return true;
}

double worst(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

void printFigure(const char* what, const std::vector<double>& small,
                 const std::vector<double>& large, double dataRatio) {
    const double ratio = median(large) / std::max(median(small), 0.001);
    std::printf("  %-28s %8.1f ms %8.1f ms   x%5.2f (%.2f of linear)\n", what, median(small),
                median(large), ratio, ratio / dataRatio);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int largeScale = argc > 1 ? std::max(10, std::atoi(argv[1])) : 556;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    Size small, large;
    small.scale = largeScale / 10;
    large.scale = largeScale;
    server::DemoServer::Options options;
    options.tokenSecret = kTokenSecret;
    options.seedScale = small.scale;
    server::DemoServer smallServer(options);
    options.seedScale = large.scale;
    AppBenchSupport app(options);
    QElapsedTimer seeding;
    seeding.start();
    if (!smallServer.start() || !app.start()) {
        std::fprintf(stderr, "the servers or the app did not start\n");
        return 1;
    }
    std::printf("both servers seeded and the app started in %.1f s\n",
                seeding.nsecsElapsed() / 1e9);
    QElapsedTimer cold;
    app.type(QStringLiteral("emailInput"), QString::fromLatin1(kStaffEmail));
    app.type(QStringLiteral("passInput"), QStringLiteral("jardin123"));
    cold.start();
    app.click(QStringLiteral("loginButton"));
    if (!app.waitShown(QStringLiteral("teacherTopBar")))
        return 1;
    const double coldSceneMs = cold.nsecsElapsed() / 1e6;

    small.baseUrl = QString::fromStdString(smallServer.baseUrl());
    small.token = QByteArray::fromStdString(smallServer.issueTokenFor(kStaffEmail));
    large.baseUrl = QString::fromStdString(app.server().baseUrl());
    large.token = QByteArray::fromStdString(app.server().issueTokenFor(kStaffEmail));
    for (int run = 0; run < runs; ++run) {
        for (Size* size : {&small, &large}) {
            if (!measureRun(app, *size)) {
                std::fprintf(stderr, "a history did not show at scale %d\n", size->scale);
                return 1;
            }
        }
    }

    // A reload of the active scene (at the large size), then the history opened again.
    QPointer<QQuickItem> oldScene = app.shown(QStringLiteral("createPostScene"));
    QElapsedTimer reload;
    reload.start();
    SceneLoader::instance()->load(SceneLoader::instance()->sceneName());
    app.waitFor([&] { return oldScene.isNull(); }, 5000);
    app.waitShown(QStringLiteral("teacherTopBar"));
    const double reloadSceneMs = reload.nsecsElapsed() / 1e6;
    app.click(QStringLiteral("staffTab_history"));
    app.waitShown(QStringLiteral("postHistoryEntry0"));
    const double reloadListsMs = reload.nsecsElapsed() / 1e6;

    const double postRatio = double(large.posts) / std::max<std::size_t>(small.posts, 1);
    const double conversationRatio =
        double(large.conversations) / std::max<std::size_t>(small.conversations, 1);
    std::printf("%d runs alternating, median (longest frame: worst run)  small      large\n", runs);
    std::printf("post history: %zu and %zu posts (x%.2f)\n", small.posts, large.posts, postRatio);
    printFigure("bare getTeacherPost", small.barePosts, large.barePosts, postRatio);
    printFigure("tap to first entry drawn", small.postsShown, large.postsShown, postRatio);
    std::printf("  longest frame                %8.1f ms %8.1f ms\n", worst(small.postsLongest),
                worst(large.postsLongest));
    std::printf("message history: %zu and %zu conversations (x%.2f)\n", small.conversations,
                large.conversations, conversationRatio);
    printFigure("bare getMessageListManagement", small.bareConversations, large.bareConversations,
                conversationRatio);
    printFigure("tab tap to first entry drawn", small.conversationsShown, large.conversationsShown,
                conversationRatio);
    std::printf("  longest frame                %8.1f ms %8.1f ms\n",
                worst(small.conversationsLongest), worst(large.conversationsLongest));
    std::printf("staff scene (large)\n");
    std::printf("  cold start (login press to bar) %8.1f ms\n", coldSceneMs);
    std::printf("  reload to bar                   %8.1f ms\n", reloadSceneMs);
    std::printf("  reload to history drawn         %8.1f ms\n", reloadListsMs);
    // The goals are set for 5 000 posts and 1 000 conversations; other sizes get them in
    // proportion.
    const double postsGoalMs = 300.0 * double(large.posts) / 5000;
    const double conversationsGoalMs = 150.0 * double(large.conversations) / 1000;
    const bool met = median(large.barePosts) <= postsGoalMs &&
                     median(large.bareConversations) <= conversationsGoalMs &&
                     median(large.barePosts) / median(small.barePosts) <= 1.1 * postRatio &&
                     median(large.bareConversations) / median(small.bareConversations) <=
                         1.1 * conversationRatio;
    std::printf(
        "goals of the server's answers (posts within %.0f ms, conversations within %.0f ms, "
        "growth within 1.1 of linear): %s\n",
        postsGoalMs, conversationsGoalMs, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
