// Texts far longer than a person writes, served by a backend that stores them: a post on the
// wall and a message in a thread (and as the conversation's preview), with and without spaces.
//   bench-long-text [postChars=10000000] [messageChars=1000000]
// For each kind of text: the wall shown again with the long post first, its "Ver más" pressed
// and the whole text scrolled to its end; the conversation list with the long preview; the
// thread with the long message, its "Ver más" and the end of the text. Each step gives the
// longest time the interface thread was blocked (no frame can be drawn meanwhile) and the peak
// memory above the memory before the step. The backend runs in a child process, so that the
// memory is the app's alone.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "AppBenchSupport.h"
#include "messaging/MessagesManager.h"
#include "operations/Operation.h"
#include "runtime/Scene.h"
#include "services/Call.h"
#include "services/SessionToken.h"
#include "session/PanelNavigationManager.h"
#include "tests/support/LongTexts.h"
#include "wall/PostDataServiceResponse.h"

using namespace jardin;

namespace {

enum Kind { Ordinary = 0, Words = 1, Unbroken = 2 };
constexpr int kConversation = 2;
constexpr int kLongMessage = 1;

struct Answers {
    server::Json posts[3];
    server::Json messages[3];
    server::Json conversations[3];
};

std::string textOf(Kind kind, qsizetype length) {
    if (kind == Words)
        return test::longWords(length).toStdString();
    if (kind == Unbroken)
        return test::longUnbroken(length).toStdString();
    return "Hoy celebramos el día de la familia en la Sala Verde.";
}

server::Json message(int id, int sender, std::string text) {
    return server::Json{{"senderId", sender},
                        {"seen", false},
                        {"text", std::move(text)},
                        {"date", "2024-03-04T16:30:00"},
                        {"senderName", "Ana Fernández"},
                        {"receiverId", 1},
                        {"receiverName", "Familia Gómez"},
                        {"messageId", id}};
}

Answers answers(qsizetype postChars, qsizetype messageChars) {
    Answers out;
    for (Kind kind : {Ordinary, Words, Unbroken}) {
        server::Json posts = server::Json::array();
        posts.push_back(server::Json{{"id", 1},
                                     {"title", "Publicación"},
                                     {"description", textOf(kind, postChars)},
                                     {"date", "2024-03-04T16:30:00"},
                                     {"senderName", "Ana"},
                                     {"senderSurname", "Fernández"},
                                     {"multimedias", server::Json::array()}});
        posts.push_back(server::Json{{"id", 2},
                                     {"title", "Otra"},
                                     {"description", "Mañana no hay clases."},
                                     {"date", "2024-03-03T16:30:00"},
                                     {"senderName", "Ana"},
                                     {"senderSurname", "Fernández"},
                                     {"multimedias", server::Json::array()}});
        out.posts[kind] = server::Json{{"posts", std::move(posts)}};
        const std::string text = textOf(kind, messageChars);
        out.messages[kind] = server::Json{
            {"messages", server::Json::array({message(kLongMessage, 3, text),
                                              message(2, 3, "¿Nos confirman la salida?")})}};
        server::Json conversations = server::Json::array();
        for (int id : {kConversation, kConversation + 1})
            conversations.push_back(server::Json{{"creationDate", "2024-03-04T16:30:00"},
                                                 {"id", id},
                                                 {"lastMessage", message(id, 3, text)},
                                                 {"title", ""}});
        out.conversations[kind] = server::Json{{"conversations", std::move(conversations)}};
    }
    return out;
}

// The demo server with the long texts in a child process; the kind of text it serves is shared
// with the parent.
class HostileBackend {
  public:
    bool start(qsizetype postChars, qsizetype messageChars) {
        void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            return false;
        kind_ = new (shared) std::atomic<int>(Ordinary);
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0)
            return false;
        child_ = fork();
        if (child_ == 0) {
            close(up[0]);
            close(down[1]);
            run(postChars, messageChars, up[1], down[0]);
        }
        close(up[1]);
        close(down[0]);
        stop_ = down[1];
        char url[128];
        const ssize_t length = read(up[0], url, sizeof url);
        close(up[0]);
        if (length <= 0)
            return false;
        baseUrl_ = QString::fromLatin1(url, length);
        return true;
    }
    ~HostileBackend() {
        if (child_ <= 0)
            return;
        close(stop_);
        waitpid(child_, nullptr, 0);
    }
    QString baseUrl() const { return baseUrl_; }
    void serve(Kind kind) { kind_->store(kind); }

  private:
    [[noreturn]] void run(qsizetype postChars, qsizetype messageChars, int up, int down) {
        const Answers data = answers(postChars, messageChars);
        std::atomic<int>* kind = kind_;
        server::DemoServer::Options options;
        options.moreOperations = [&data, kind](server::OperationRegistry& registry) {
            const auto answer = [kind](const char* dataType, const server::Json* byKind) {
                return [kind, dataType, byKind](server::OperationContext&) {
                    return server::dataResult(dataType, byKind[kind->load()]);
                };
            };
            registry.add("post", server::OperationDeclaration{
                                     .method = "GET",
                                     .query = {{"fromdate", server::Value::Number},
                                               {"amount", server::Value::Number}},
                                     .handler = answer("PostDataServiceResponse", data.posts)});
            registry.add(
                "conversation",
                server::OperationDeclaration{
                    .method = "GET",
                    .query = {{"date", server::Value::Number}, {"amount", server::Value::Number}},
                    .handler = answer("Conversations", data.conversations)});
            registry.add(
                "openConversation",
                server::OperationDeclaration{.method = "GET",
                                             .query = {{"conversationID", server::Value::Number}},
                                             .handler = answer("Messages", data.messages)});
        };
        server::DemoServer server(options);
        if (server.start()) {
            const std::string url = server.baseUrl();
            if (write(up, url.data(), url.size()) < 0)
                _exit(1);
        }
        close(up);
        char end;
        while (read(down, &end, 1) > 0) {
        }
        server.stop();
        _exit(0);
    }

    std::atomic<int>* kind_ = nullptr;
    pid_t child_ = -1;
    int stop_ = -1;
    QString baseUrl_;
};

struct Step {
    explicit Step(const char* name) : name(name) {
        AppBenchSupport::resetPeakResident();
        before = AppBenchSupport::residentKiB();
    }
    void report(bool done) {
        const long peak = AppBenchSupport::peakResidentKiB() - before;
        const long kept = AppBenchSupport::residentKiB() - before;
        std::printf(
            "  %-36s longest block %8.1f ms, memory +%6.1f MB at the peak, +%6.1f MB kept%s\n",
            name, stalls.longest, peak / 1024.0, kept / 1024.0, done ? "" : "  (NOT SHOWN)");
        std::fflush(stdout);
    }
    const char* name;
    long before;
    StallWatch stalls;
};

QString startOf(Kind kind) {
    return kind == Unbroken ? test::longUnbroken(40) : test::longWords(40);
}

bool textStartsWith(AppBenchSupport& bench, const QString& name, const QString& start) {
    QQuickItem* item = bench.shown(name);
    return item && item->property("text").toString().startsWith(start);
}

// Presses the toggle of a long text and scrolls its pieces to the end; false when the view has
// no toggle.
bool expandAndScroll(AppBenchSupport& bench, const QString& name) {
    if (!bench.click(name + QStringLiteral("_toggle")))
        return false;
    if (!bench.waitShown(name + QStringLiteral("_pieces"), 10000))
        return false;
    bench.waitForFrame();
    QMetaObject::invokeMethod(bench.shown(name + QStringLiteral("_pieces")), "positionViewAtEnd");
    bench.waitForFrame();
    bench.idle(200);
    return true;
}

// What the wall's answer costs before any card exists: the same body decoded as the wall does.
void reportDecoding(AppBenchSupport& bench) {
    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(bench.baseUrl() + QStringLiteral("/api/post?fromdate=0&amount=5")));
    request.setRawHeader("Authorization", "Bearer " + SessionToken::value().toUtf8());
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    AppBenchSupport::resetPeakResident();
    const long before = AppBenchSupport::residentKiB();
    QElapsedTimer clock;
    clock.start();
    const bool decoded = decodeJson<WebServiceOperation<PostDataServiceResponse>>(body).has_value();
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf(
        "  (the %.1f MB post answer alone: decoded%s in %.1f ms, memory +%.1f MB at the "
        "peak)\n",
        body.size() / 1048576.0, decoded ? "" : " WRONGLY", ms,
        (AppBenchSupport::peakResidentKiB() - before) / 1024.0);
}

}  // namespace

int main(int argc, char* argv[]) {
    const qsizetype postChars = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
    const qsizetype messageChars = argc > 2 ? std::atoll(argv[2]) : 1'000'000;
    // Before any thread starts.
    HostileBackend backend;
    if (!backend.start(postChars, messageChars)) {
        std::fprintf(stderr, "the backend did not start\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    AppBenchSupport bench(backend.baseUrl());
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "the app did not start or sign in\n");
        return 1;
    }
    PanelNavigationManager* navigation = bench.navigation();
    const QString bubble = QStringLiteral("message_%1_text").arg(kLongMessage);
    std::printf("Long texts: a post of %lld characters, a message of %lld characters\n",
                static_cast<long long>(postChars), static_cast<long long>(messageChars));
    for (Kind shown : {Words, Unbroken}) {
        std::printf("%s:\n", shown == Words ? "words and spaces" : "no space at all");
        navigation->ShowPanel(QStringLiteral("messages"));
        bench.waitFor([&] { return !bench.shown(QStringLiteral("postCard")); });
        bench.idle(300);
        backend.serve(shown);
        const QString start = startOf(shown);
        {
            Step step("wall, post collapsed");
            navigation->ShowPanel(QStringLiteral("wall"));
            const bool done = bench.waitFor(
                [&] { return textStartsWith(bench, QStringLiteral("postText"), start); }, 600000);
            bench.waitForFrame();
            bench.idle(300);
            step.report(done);
        }
        reportDecoding(bench);
        {
            Step step("wall, post expanded to its end");
            step.report(expandAndScroll(bench, QStringLiteral("postText")));
        }
        {
            Step step("conversation list");
            navigation->ShowPanel(QStringLiteral("messages"));
            const bool done = bench.waitShown(
                QStringLiteral("conversationRow_%1").arg(kConversation + 1), 600000);
            bench.waitForFrame();
            bench.idle(300);
            step.report(done);
        }
        {
            Step step("thread, message collapsed");
            Scene::find<MessagesManager>()->ShowConversationMessages(kConversation);
            const bool done =
                bench.waitFor([&] { return textStartsWith(bench, bubble, start); }, 600000);
            bench.waitForFrame();
            bench.idle(300);
            step.report(done);
        }
        {
            Step step("thread, message expanded to its end");
            step.report(expandAndScroll(bench, bubble));
        }
        bench.click(QStringLiteral("closeConversation"));
        backend.serve(Ordinary);
    }
    return 0;
}
