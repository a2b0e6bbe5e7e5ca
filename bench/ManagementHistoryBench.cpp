// The staff post and message histories with many entries, and the staff scene's reload after a
// deletion.
//   bench-management-history [posts=500] [runs=5] [conversations=500]
// The demo server answers getTeacherPost with `posts` generated posts and getMessageListManagement
// with `conversations` generated conversations (a fifth of them default ones). Signed in as the
// demo teacher, each run opens "Historial" and measures the time from the tap to the frame that
// shows the first entry, the longest frame in between and the peak memory, against the bare request
// (the same GET over Qt Network). Then the staff scene is reloaded as a deletion does and the time
// to its first frame and to the history drawn again is compared with the scene's cold start
// (from the login press). For the message history each run reloads the scene, opens "Historial"
// and measures from the tap on its conversations tab (which rebuilds both lists) to the frame
// that shows the first entry, the time from the answer handled to that frame and the longest
// frame while the entries are created.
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
#include "management/TeacherPostManager.h"
#include "management/TechaerMessageManager.h"
#include "operations/Operation.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"

using namespace jardin;

namespace {

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

server::Json generatedPosts(int count) {
    server::Json posts = server::Json::array();
    for (int i = 0; i < count; ++i) {
        posts.push_back(server::Json{
            {"idSender", 3},
            {"id", i + 1},
            {"isFavourite", false},
            {"description", "Descripción de la publicación número " + std::to_string(i + 1)},
            {"title", "Publicación " + std::to_string(i + 1)},
            {"multimedias", server::Json::array()},
            {"date", "2024-03-04T16:30:00"},
            {"senderName", "Ana"},
            {"senderSurname", "Fernández"},
            {"recievers", server::Json::array({server::Json{
                              {"type", "course"}, {"id", 1}, {"name", "Sala Verde"}}})}});
    }
    return server::Json{{"posts", std::move(posts)}};
}

server::Json generatedConversations(int count) {
    server::Json conversations = server::Json::array();
    for (int i = 0; i < count; ++i) {
        const bool isDefault = i % 5 == 0;
        const std::string n = std::to_string(i + 1);
        const server::Json message{{"senderId", 3},
                                   {"seen", i % 3 != 0},
                                   {"text", "Mensaje de la conversación número " + n},
                                   {"date", "2024-03-04T16:30:00"},
                                   {"senderName", "Ana Fernández"},
                                   {"receiverId", 100 + i},
                                   {"receiverName", "Familia " + n},
                                   {"messageId", i + 1}};
        conversations.push_back(server::Json{{"creationDate", "2024-03-04T16:30:00"},
                                             {"id", i + 1},
                                             {"initialMessage", message},
                                             {"isDefault", isDefault},
                                             {"newMessage", i % 7 == 0},
                                             {"lastMessage", message},
                                             {"title", i % 4 == 0 ? "" : "Conversación " + n}});
    }
    return server::Json{{"generalConversations", std::move(conversations)}};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int postCount = argc > 1 ? std::atoi(argv[1]) : 500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const int conversationCount = argc > 3 ? std::atoi(argv[3]) : 500;

    server::DemoServer::Options options;
    const server::Json answer = generatedPosts(postCount);
    const server::Json conversations = generatedConversations(conversationCount);
    options.moreOperations = [answer, conversations](server::OperationRegistry& registry) {
        registry.add("getTeacherPost",
                     server::OperationSpec{.method = "GET",
                                           .access = server::Access::Staff,
                                           .handler = [answer](server::OperationContext&) {
                                               return server::dataResult("PostDataServiceResponse",
                                                                         answer);
                                           }});
        registry.add("getMessageListManagement",
                     server::OperationSpec{.method = "GET",
                                           .access = server::Access::Staff,
                                           .handler = [conversations](server::OperationContext&) {
                                               return server::dataResult("GeneralConversations",
                                                                         conversations);
                                           }});
    };
    AppBenchSupport app(options);
    if (!app.start()) {
        std::fprintf(stderr, "the app did not start\n");
        return 1;
    }
    QElapsedTimer cold;
    app.type(QStringLiteral("emailInput"), QStringLiteral("maestra.ana@jardin.demo"));
    app.type(QStringLiteral("passInput"), QStringLiteral("jardin123"));
    cold.start();
    app.click(QStringLiteral("loginButton"));
    if (!app.waitShown(QStringLiteral("teacherTopBar")))
        return 1;
    const double coldSceneMs = cold.nsecsElapsed() / 1e6;

    const QString baseUrl = QString::fromStdString(app.server().baseUrl());
    const QByteArray token =
        QByteArray::fromStdString(app.server().issueTokenFor("maestra.ana@jardin.demo"));
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i)
        bare.push_back(bareGet(baseUrl, token, QStringLiteral("/api/teacher/posts")).ms);
    std::vector<double> bareConversations;
    for (int i = 0; i < runs; ++i)
        bareConversations.push_back(
            bareGet(baseUrl, token, QStringLiteral("/api/teacher/conversations")).ms);

    std::vector<double> shown, longest, answerToDrawn;
    long peakBefore = AppBenchSupport::peakResidentKiB();
    long peakAfter = peakBefore;
    for (int run = 0; run < runs; ++run) {
        // Reload between runs, so the history builds afresh (as after a deletion).
        if (run > 0) {
            SceneLoader::instance()->load(SceneLoader::instance()->sceneName());
            app.waitFor([] { return Scene::find<TeacherPostManager>() == nullptr; }, 2000);
            app.waitShown(QStringLiteral("teacherTopBar"));
        }
        FrameWatch frames(app.window());
        QElapsedTimer timer;
        timer.start();
        qint64 builtAt = -1;
        TeacherPostManager* manager = Scene::find<TeacherPostManager>();
        QObject::connect(manager, &TeacherPostManager::historyBuilt,
                         [&] { builtAt = timer.nsecsElapsed(); });
        app.click(QStringLiteral("staffTab_history"));
        if (!app.waitShown(QStringLiteral("postHistoryEntry0")))
            return 1;
        // The frame that shows it.
        app.waitForFrame();
        const double drawn = timer.nsecsElapsed() / 1e6;
        shown.push_back(drawn);
        answerToDrawn.push_back(builtAt >= 0 ? drawn - builtAt / 1e6 : -1);
        longest.push_back(frames.longest);
        peakAfter = AppBenchSupport::peakResidentKiB();
    }

    // The message history: reloaded each run, its lists built once when the frame came.
    std::vector<double> messagesShown, messagesLongest, messagesAnswerToDrawn;
    for (int run = 0; run < runs; ++run) {
        SceneLoader::instance()->load(SceneLoader::instance()->sceneName());
        app.waitFor([] { return Scene::find<TechaerMessageManager>() == nullptr; }, 2000);
        app.waitShown(QStringLiteral("teacherTopBar"));
        app.waitFor([] {
            auto* history = Scene::find<TechaerMessageManager>();
            return history && !history->historyListElementPrefabs().isEmpty() &&
                   !history->loading();
        });
        app.click(QStringLiteral("staffTab_history"));
        app.waitShown(QStringLiteral("historyTabs"));
        FrameWatch frames(app.window());
        QElapsedTimer timer;
        timer.start();
        qint64 builtAt = -1;
        QObject::connect(Scene::find<TechaerMessageManager>(), &TechaerMessageManager::historyBuilt,
                         [&] { builtAt = timer.nsecsElapsed(); });
        app.click(QStringLiteral("historyTab_conversations"));
        if (!app.waitFor([&] { return builtAt >= 0; }) ||
            !app.waitShown(QStringLiteral("messageHistoryEntry0")))
            return 1;
        app.waitForFrame();
        const double drawn = timer.nsecsElapsed() / 1e6;
        messagesShown.push_back(drawn);
        messagesAnswerToDrawn.push_back(drawn - builtAt / 1e6);
        messagesLongest.push_back(frames.longest);
        peakAfter = std::max(peakAfter, AppBenchSupport::peakResidentKiB());
    }

    // A reload of the active scene, then the history opened again.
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

    std::printf("post history, %d posts, %d runs (median; longest frame: worst run)\n", postCount,
                runs);
    std::printf("  bare getTeacherPost request     %8.1f ms\n", median(bare));
    std::printf("  tap to first entry drawn        %8.1f ms\n", median(shown));
    std::printf("  list built to entry drawn       %8.1f ms\n", median(answerToDrawn));
    std::printf("  longest frame while building    %8.1f ms\n",
                *std::max_element(longest.begin(), longest.end()));
    std::printf("  peak RSS before / after         %8ld / %ld KiB\n", peakBefore, peakAfter);
    std::printf("message history, %d conversations, %d runs (median; longest frame: worst run)\n",
                conversationCount, runs);
    std::printf("  bare getMessageListManagement   %8.1f ms\n", median(bareConversations));
    std::printf("  tab tap to first entry drawn    %8.1f ms\n", median(messagesShown));
    std::printf("  lists built to entry drawn      %8.1f ms\n", median(messagesAnswerToDrawn));
    std::printf("  longest frame while building    %8.1f ms\n",
                *std::max_element(messagesLongest.begin(), messagesLongest.end()));
    std::printf("staff scene\n");
    std::printf("  cold start (login press to bar) %8.1f ms\n", coldSceneMs);
    std::printf("  reload to bar                   %8.1f ms\n", reloadSceneMs);
    std::printf("  reload to history drawn         %8.1f ms\n", reloadListsMs);
    return 0;
}
