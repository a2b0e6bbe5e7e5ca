// Creation requests with an "Idempotency-Key" on the demo server, over loopback HTTP: a repeat is
// answered with the first answer and creates nothing, a repeat with other content is refused, keys
// of one user never answer another's request, parallel repeats create once, and kept answers end
// with their time and are not readable in the database file.

#include <httplib.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Database.h"
#include "DemoServer.h"

using jardin::server::Database;
using jardin::server::DemoServer;

namespace {

constexpr const char* kFamily = "familia.gomez@jardin.demo";
constexpr const char* kOtherFamily = "familia.perez@jardin.demo";
constexpr const char* kDirector = "director.luis@jardin.demo";
constexpr std::int64_t kDay = 24 * 60 * 60;

// One creation request: where it goes, as whom, and its body.
struct Creation {
    std::string operation;
    std::string path;
    const char* as;
    std::string body;
    std::string contentType;
};

Creation familyPost(const std::string& title) {
    return {"createParentPost", "/api/parent/post/create", kFamily,
            "Title=" + title + "&Description=Traigan%20gorro&CreationTime=638000000000000000",
            "application/x-www-form-urlencoded"};
}

Creation newAccount(const std::string& email) {
    return {"createUser", "/api/users/create", kDirector,
            R"({"name":"Marta Ruiz","email":")" + email + R"(","phone":"600111222"})",
            "application/json"};
}

}  // namespace

Q_DECLARE_METATYPE(Creation)

class TestCreationKeys : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void repeatedKeyGetsTheFirstAnswer_data();
    void repeatedKeyGetsTheFirstAnswer();
    void repeatedKeyWithOtherContentIsRefused();
    void keysOfOneUserNeverAnswerAnother();
    void parallelRequestsWithOneKeyCreateOnce();
    void failedCreationIsNotKept();
    void keptAnswersEndWithTheirTime();
    void keptAnswersAreNotReadableInTheFile();
    void malformedKeyIsRefused();

  private:
    httplib::Result send(const Creation& creation, const std::string& key,
                         const char* as = nullptr);
    std::int64_t firstConversationOf(const char* email);

    QTemporaryDir m_dir;
    int m_runs = 0;
    QString m_dbPath;
    std::atomic<std::int64_t> m_now = 1'700'000'000;
    std::unique_ptr<DemoServer> m_server;
};

void TestCreationKeys::init() {
    QVERIFY(m_dir.isValid());
    DemoServer::Options options;
    m_dbPath = m_dir.filePath(QStringLiteral("jardin-%1.db").arg(++m_runs));
    options.dbPath = m_dbPath.toStdString();
    options.creationKeys.clock = [this] { return m_now.load(); };
    m_server = std::make_unique<DemoServer>(options);
    QVERIFY(m_server->start());
}

void TestCreationKeys::cleanup() {
    m_server.reset();
}

httplib::Result TestCreationKeys::send(const Creation& creation, const std::string& key,
                                       const char* as) {
    httplib::Client client("127.0.0.1", m_server->port());
    httplib::Headers headers = {
        {"Authorization", "Bearer " + m_server->issueTokenFor(as ? as : creation.as)}};
    if (!key.empty())
        headers.emplace("Idempotency-Key", key);
    return client.Post(creation.path, headers, creation.body, creation.contentType);
}

std::int64_t TestCreationKeys::firstConversationOf(const char* email) {
    Database db(m_dbPath.toStdString());
    auto statement = db.prepare(
        "SELECT MIN(c.id) FROM conversations c JOIN users u ON u.id = c.family_id WHERE u.email = "
        "?1");
    statement.bind(1, email);
    return statement.step() ? statement.columnInt(0) : 0;
}

void TestCreationKeys::repeatedKeyGetsTheFirstAnswer_data() {
    QTest::addColumn<Creation>("creation");
    QTest::newRow("family post, URL-encoded") << familyPost("Salida");
    QTest::newRow("new account, JSON") << newAccount("marta.ruiz@jardin.demo");
    QTest::newRow("message with a file, multipart") << Creation{"sendMessage", "", kFamily, "", ""};
}

void TestCreationKeys::repeatedKeyGetsTheFirstAnswer() {
    QFETCH(Creation, creation);
    const std::string key = "4f1c0a52-8d9e-4b7a-9c3e-2a6b8d0f1e57";
    if (creation.operation == "sendMessage") {
        // A new boundary on every send: the same content all the same.
        const auto conversation = std::to_string(firstConversationOf(kFamily));
        const httplib::MultipartFormDataItems form = {
            {"ConversationId", conversation, "", ""},
            {"Message", "Hola", "", ""},
            {"CreationDate", "638000000000000000", "", ""},
            {"File", std::string("\xFF\xD8\xFF\xE0jpeg", 8), "foto.jpg", "image/jpeg"}};
        const auto before = m_server->createdRecords(creation.operation);
        httplib::Client client("127.0.0.1", m_server->port());
        const httplib::Headers headers = {
            {"Authorization", "Bearer " + m_server->issueTokenFor(kFamily)},
            {"Idempotency-Key", key}};
        const auto first = client.Post("/api/conversation/message", headers, form);
        const auto again = client.Post("/api/conversation/message", headers, form);
        QVERIFY(first && again);
        QCOMPARE(first->status, 200);
        QCOMPARE(again->status, first->status);
        QCOMPARE(QByteArray::fromStdString(again->body), QByteArray::fromStdString(first->body));
        QCOMPARE(m_server->createdRecords(creation.operation), before + 1);
        return;
    }
    const auto before = m_server->createdRecords(creation.operation);
    const auto first = send(creation, key);
    const auto again = send(creation, key);
    const auto third = send(creation, key);
    QVERIFY(first && again && third);
    QCOMPARE(first->status, 200);
    QCOMPARE(again->status, first->status);
    QCOMPARE(QByteArray::fromStdString(again->body), QByteArray::fromStdString(first->body));
    QCOMPARE(QByteArray::fromStdString(third->body), QByteArray::fromStdString(first->body));
    QCOMPARE(m_server->createdRecords(creation.operation), before + 1);

    // Without a key, or with another one, each request is a creation of its own.
    if (creation.operation == "createParentPost") {
        QCOMPARE(send(creation, "")->status, 200);
        QCOMPARE(send(creation, "0b7e4a1c-5d2f-4e8a-b3c6-9f1d2e7a4c80")->status, 200);
        QCOMPARE(m_server->createdRecords(creation.operation), before + 3);
    }
}

void TestCreationKeys::repeatedKeyWithOtherContentIsRefused() {
    const std::string key = "c2d9e1f4-7a3b-4c8d-9e0f-1a2b3c4d5e6f";
    const auto before = m_server->createdRecords("createParentPost");
    QCOMPARE(send(familyPost("Salida"), key)->status, 200);
    const auto other = send(familyPost("Otra"), key);
    QVERIFY(other);
    QCOMPARE(other->status, 422);
    QVERIFY(other->body.find("Esta clave de operación ya se usó con otro contenido") !=
            std::string::npos);
    QCOMPARE(m_server->createdRecords("createParentPost"), before + 1);
}

void TestCreationKeys::keysOfOneUserNeverAnswerAnother() {
    const std::string key = "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d";
    const auto before = m_server->createdRecords("createParentPost");
    const auto mine = send(familyPost("Salida"), key);
    const auto theirs = send(familyPost("Salida"), key, kOtherFamily);
    QVERIFY(mine && theirs);
    QCOMPARE(mine->status, 200);
    QCOMPARE(theirs->status, 200);
    QVERIFY(mine->body != theirs->body);  // each one's own new post
    QCOMPARE(m_server->createdRecords("createParentPost"), before + 2);
    // And the first one's key still gives the first one its own answer.
    QCOMPARE(send(familyPost("Salida"), key)->body, mine->body);
}

void TestCreationKeys::parallelRequestsWithOneKeyCreateOnce() {
    const std::string key = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b";
    const auto before = m_server->createdRecords("createUser");
    const Creation creation = newAccount("paralelo@jardin.demo");
    constexpr int kRequests = 8;
    std::vector<std::pair<int, std::string>> answers(kRequests);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i)
        threads.emplace_back([&, i] {
            if (const auto answer = send(creation, key))
                answers[i] = {answer->status, answer->body};
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& [status, body] : answers) {
        QCOMPARE(status, 200);
        QCOMPARE(body, answers.front().second);
    }
    QCOMPARE(m_server->createdRecords("createUser"), before + 1);
}

void TestCreationKeys::failedCreationIsNotKept() {
    const std::string key = "0f1e2d3c-4b5a-4968-8776-655443322110";
    const Creation refused = {"createParentPost", "/api/parent/post/create", kFamily,
                              "Title=Salida&Description=x&CreationTime=no",
                              "application/x-www-form-urlencoded"};
    QCOMPARE(send(refused, key)->status, 400);
    QCOMPARE(m_server->keptAnswers(), 0);
    // The mended request with the same key is done: nothing was kept of the refusal.
    QCOMPARE(send(familyPost("Salida"), key)->status, 200);
    QCOMPARE(m_server->keptAnswers(), 1);
}

void TestCreationKeys::keptAnswersEndWithTheirTime() {
    const std::string key = "5a6b7c8d-9e0f-4a1b-8c2d-3e4f5a6b7c8d";
    const auto before = m_server->createdRecords("createParentPost");
    const auto first = send(familyPost("Salida"), key);
    m_now += kDay - 1;
    QCOMPARE(send(familyPost("Salida"), key)->body, first->body);
    QCOMPARE(m_server->createdRecords("createParentPost"), before + 1);
    m_now += 1;
    QCOMPARE(send(familyPost("Salida"), key)->status, 200);
    QCOMPARE(m_server->createdRecords("createParentPost"), before + 2);
}

void TestCreationKeys::keptAnswersAreNotReadableInTheFile() {
    const std::string key = "7d6c5b4a-3f2e-4d1c-8b0a-9f8e7d6c5b4a";
    const auto created = send(newAccount("secreto@jardin.demo"), key);
    QVERIFY(created);
    QCOMPARE(created->status, 200);
    const std::string marker = R"("password":")";
    const auto at = created->body.find(marker);
    QVERIFY(at != std::string::npos);
    const std::string password = created->body.substr(
        at + marker.size(), created->body.find('"', at + marker.size()) - at - marker.size());
    QVERIFY(password.size() >= 8);
    QCOMPARE(m_server->keptAnswers(), 1);
    m_server->stop();

    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(m_dbPath + suffix);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(QByteArray::fromStdString(password)));
        QVERIFY(!bytes.contains(QByteArray::fromStdString(key)));
    }
}

void TestCreationKeys::malformedKeyIsRefused() {
    const auto before = m_server->createdRecords("createParentPost");
    const auto refused = send(familyPost("Salida"), "corta");
    QVERIFY(refused);
    QCOMPARE(refused->status, 400);
    QVERIFY(refused->body.find("La cabecera Idempotency-Key no tiene el formato esperado") !=
            std::string::npos);
    QCOMPARE(m_server->createdRecords("createParentPost"), before);
}

QTEST_GUILESS_MAIN(TestCreationKeys)
#include "tst_creation_keys.moc"
