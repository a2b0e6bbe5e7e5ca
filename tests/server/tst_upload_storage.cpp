// Where the demo server keeps the files users send: each one a private file of the uploads folder
// beside the database (its row holds type, owner and size, never the bytes), served from disk in
// pieces; a refused request leaves neither file nor row; each user's space and sending window are
// bounded, with the limit told in Spanish.

#include <httplib.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Database.h"
#include "DemoServer.h"

using jardin::server::Database;
using jardin::server::DemoServer;

namespace {

constexpr const char* kFamily = "familia.gomez@jardin.demo";
constexpr const char* kOtherFamily = "familia.perez@jardin.demo";
constexpr const char* kStaff = "maestra.ana@jardin.demo";
constexpr const char* kStorageFull = "Has superado el espacio disponible para archivos";
constexpr const char* kTooFast =
    "Has enviado demasiados archivos en poco tiempo. Vuelve a intentarlo en unos minutos";

// A JPEG's start and then bytes that differ along the file, so that a piece out of place shows.
std::string jpegOf(std::size_t size) {
    std::string bytes = "\xFF\xD8\xFF\xE0";
    bytes.reserve(size);
    for (std::size_t i = bytes.size(); i < size; ++i)
        bytes += static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// The names in the folder: the stored files and any temporary one.
QStringList entriesOf(const std::string& folder) {
    QStringList names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

std::string answerText(const httplib::Result& result) {
    return result ? result->body : std::string();
}

// A running server with a client and a reader of its database.
struct Backend {
    explicit Backend(DemoServer::Options options) : server(options) {
        if (server.start())
            client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    httplib::Headers bearer(const char* email) {
        return {{"Authorization", "Bearer " + server.issueTokenFor(email)}};
    }

    // The first conversation of a family, read over the API as the app does.
    std::string conversationOf(const char* email) {
        const std::string answer = answerText(
            client->Get("/api/conversation?date=639000000000000000&amount=20", bearer(email)));
        const auto at = answer.find("\"id\":");
        return at == std::string::npos ? std::string()
                                       : std::to_string(std::atol(answer.c_str() + at + 5));
    }

    httplib::Result sendFile(const char* email, const std::string& bytes,
                             const std::string& conversation = {}) {
        const httplib::MultipartFormDataItems form = {
            {"ConversationId", conversation.empty() ? conversationOf(email) : conversation, "", ""},
            {"Message", "Foto del paseo", "", ""},
            {"CreationDate", "638000000000000000", "", ""},
            {"File", bytes, "foto.jpg", "image/jpeg"}};
        return client->Post("/api/conversation/message", bearer(email), form);
    }

    // The name of the file of the newest message.
    std::string newestAttachment() {
        Database db(dbPath);
        auto select = db.prepare(
            "SELECT attached_name FROM conversation_messages WHERE id = (SELECT MAX(id) FROM "
            "conversation_messages)");
        return select.step() ? select.columnText(0) : std::string();
    }

    std::string newestMessageId() {
        Database db(dbPath);
        auto select = db.prepare("SELECT MAX(id) FROM conversation_messages");
        return select.step() ? std::to_string(select.columnInt(0)) : std::string();
    }

    std::string dbPath;
    DemoServer server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

class TestUploadStorage : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void storedFileIsAPrivateFileOfTheFolder();
    void servedFromDiskInPieces();
    void refusedUploadLeavesNoFileNorRow_data();
    void refusedUploadLeavesNoFileNorRow();
    void spaceAndWindowAreBounded_data();
    void spaceAndWindowAreBounded();
    void memoryDatabaseKeepsFilesInAPrivateFolder();
    void startMovesOldRowsOutAndRemovesLeftovers();

  private:
    std::unique_ptr<Backend> startBackend(DemoServer::Options options = {});
    std::int64_t rowCount(const std::string& sql);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_dbPath;
};

void TestUploadStorage::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dbPath = m_dir->filePath("jardin.db").toStdString();
}

void TestUploadStorage::cleanup() {
    m_dir.reset();
}

std::unique_ptr<Backend> TestUploadStorage::startBackend(DemoServer::Options options) {
    if (options.dbPath == ":memory:")
        options.dbPath = m_dbPath;
    auto backend = std::make_unique<Backend>(options);
    backend->dbPath = options.dbPath;
    return backend;
}

std::int64_t TestUploadStorage::rowCount(const std::string& sql) {
    Database db(m_dbPath);
    auto select = db.prepare(sql);
    return select.step() ? select.columnInt(0) : -1;
}

void TestUploadStorage::storedFileIsAPrivateFileOfTheFolder() {
    auto backend = startBackend();
    QVERIFY(backend->client);
    const std::string folder = backend->server.uploadsFolder();
    QCOMPARE(folder, m_dir->filePath("jardin-uploads").toStdString());
    const std::string bytes = jpegOf(3 * 1024 * 1024 + 17);

    const auto sent = backend->sendFile(kFamily, bytes);
    QVERIFY(sent);
    QCOMPARE(sent->status, 200);
    const std::string name = backend->newestAttachment();
    QVERIFY(name.starts_with("upload-") && name.ends_with(".jpg"));
    QCOMPARE(entriesOf(folder), QStringList{QString::fromStdString(name)});
    QVERIFY(fileText(std::filesystem::path(folder) / name) == bytes);
    QCOMPARE(modeOf(folder), 0700u);
    QCOMPARE(modeOf(std::filesystem::path(folder) / name), 0600u);

    // The row has what the file is, not its bytes.
    QCOMPARE(rowCount("SELECT COUNT(*) FROM pragma_table_info('uploads') WHERE name = 'bytes'"), 0);
    QCOMPARE(rowCount("SELECT size FROM uploads WHERE name = '" + name + "'"),
             std::int64_t(bytes.size()));
    QCOMPARE(rowCount("SELECT owner_id FROM uploads WHERE name = '" + name + "'"),
             rowCount("SELECT id FROM users WHERE email = 'familia.gomez@jardin.demo'"));
    QVERIFY(std::filesystem::file_size(m_dbPath) < bytes.size());

    // Deleting the message removes its file.
    const auto deleted = backend->client->Delete(
        "/api/message/delete?id=" + backend->newestMessageId(), backend->bearer(kFamily));
    QVERIFY(deleted && deleted->status == 200);
    QCOMPARE(entriesOf(folder), QStringList());
    QCOMPARE(rowCount("SELECT COUNT(*) FROM uploads"), 0);
}

void TestUploadStorage::servedFromDiskInPieces() {
    auto backend = startBackend();
    QVERIFY(backend->client);
    const std::string bytes = jpegOf(2 * 1024 * 1024 + 5);
    QCOMPARE(backend->sendFile(kFamily, bytes)->status, 200);
    const std::string name = backend->newestAttachment();

    const auto whole = backend->client->Get("/media/" + name);
    QVERIFY(whole);
    QCOMPARE(whole->status, 200);
    QCOMPARE(whole->get_header_value("Content-Type"), std::string("image/jpeg"));
    QCOMPARE(whole->get_header_value("X-Content-Type-Options"), std::string("nosniff"));
    QVERIFY(whole->body == bytes);

    const auto piece = backend->client->Get("/media/" + name, {{"Range", "bytes=1048570-1048599"}});
    QVERIFY(piece);
    QCOMPARE(piece->status, 206);
    QCOMPARE(piece->body, bytes.substr(1048570, 30));
    const auto tail = backend->client->Get("/media/" + name, {{"Range", "bytes=-9"}});
    QVERIFY(tail);
    QCOMPARE(tail->status, 206);
    QCOMPARE(tail->body, bytes.substr(bytes.size() - 9));

    // What is served is the file: without it there is nothing to serve.
    std::filesystem::remove(std::filesystem::path(backend->server.uploadsFolder()) / name);
    QCOMPARE(backend->client->Get("/media/" + name)->status, 404);
}

void TestUploadStorage::refusedUploadLeavesNoFileNorRow_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no session") << "no session" << 401 << "Sesión no válida o expirada";
    QTest::newRow("not a type the app sends") << "page" << 400 << "Tipo de archivo no admitido";
    QTest::newRow("conversation of nobody")
        << "unknown conversation" << 404 << "Conversación no encontrada";
    QTest::newRow("staff only") << "family starts a conversation" << 403
                                << "Solo el personal del jardín puede hacerlo";
    QTest::newRow("field not declared")
        << "extra field" << 400 << "Esta operación no admite el campo Otro";
    QTest::newRow("second file refused")
        << "thumbnail not a picture" << 400 << "Tipo de archivo no admitido";
    QTest::newRow("past the space, by its length") << "past the space" << 413 << kStorageFull;
}

void TestUploadStorage::refusedUploadLeavesNoFileNorRow() {
    QFETCH(QString, request);
    QFETCH(int, status);
    QFETCH(QString, message);
    DemoServer::Options options;
    options.limits.maxStoredBytesPerUser = 4 * 1024 * 1024;
    auto backend = startBackend(options);
    QVERIFY(backend->client);
    const std::string folder = backend->server.uploadsFolder();
    const std::string picture = jpegOf(512 * 1024);
    const std::string conversation = backend->conversationOf(kFamily);
    const auto form = [&](const std::string& file) {
        return httplib::MultipartFormDataItems{{"ConversationId", conversation, "", ""},
                                               {"Message", "Hola", "", ""},
                                               {"CreationDate", "638000000000000000", "", ""},
                                               {"File", file, "foto.jpg", "image/jpeg"}};
    };
    const std::string path = "/api/conversation/message";
    const std::int64_t postMedia = rowCount("SELECT COUNT(*) FROM post_media");

    const auto answer = [&]() -> httplib::Result {
        if (request == "no session") {
            return backend->client->Post(path, httplib::Headers{{"Authorization", "Bearer nada"}},
                                         form(picture));
        } else if (request == "page") {
            return backend->client->Post(path, backend->bearer(kFamily),
                                         form("<html><body>Entrar</body></html>"));
        } else if (request == "unknown conversation") {
            auto items = form(picture);
            items[0].content = "999999";
            return backend->client->Post(path, backend->bearer(kFamily), items);
        } else if (request == "family starts a conversation") {
            return backend->client->Post("/api/conversation/create", backend->bearer(kFamily),
                                         httplib::MultipartFormDataItems{
                                             {"FirstMessage", "Hola", "", ""},
                                             {"MessageFile", picture, "foto.jpg", "image/jpeg"}});
        } else if (request == "extra field") {
            auto items = form(picture);
            items.push_back({"Otro", picture, "otra.jpg", "image/jpeg"});
            return backend->client->Post(path, backend->bearer(kFamily), items);
        } else if (request == "thumbnail not a picture") {
            const auto created =
                backend->client->Post("/api/parent/post/create", backend->bearer(kFamily),
                                      httplib::Params{{"Title", "Paseo"},
                                                      {"Description", "Al parque"},
                                                      {"CreationTime", "638000000000000000"}});
            if (!created || created->status != 200)
                return httplib::Result(nullptr, httplib::Error::Unknown);
            const std::string post = std::to_string(rowCount("SELECT MAX(id) FROM posts"));
            return backend->client->Post(
                "/api/post/multimedia", backend->bearer(kFamily),
                httplib::MultipartFormDataItems{
                    {"PostId", post, "", ""},
                    {"Multimedia.File", picture, "foto.jpg", "image/jpeg"},
                    {"Multimedia.FileName", "foto", "", ""},
                    {"Multimedia.FileDescription", "foto", "", ""},
                    {"Multimedia.Thumbnail", "%PDF-1.4\nxxxx", "m.jpg", "image/jpeg"}});
        } else if (request == "past the space") {
            return backend->client->Post(path, backend->bearer(kFamily),
                                         form(jpegOf(5 * 1024 * 1024)));
        }
        return httplib::Result(nullptr, httplib::Error::Unknown);
    }();
    QVERIFY(answer);
    QCOMPARE(answer->status, status);
    QVERIFY2(answer->body.find(message.toStdString()) != std::string::npos, answer->body.c_str());
    // Recorded as any request, however early it was refused.
    const auto recorded = backend->server.receivedRequests();
    QVERIFY(!recorded.empty());
    QVERIFY2(QStringList({"sendMessage", "createConversation", "addMultimediaToPost"})
                 .contains(QString::fromStdString(recorded.back().operation)),
             recorded.back().operation.c_str());
    QCOMPARE(entriesOf(folder), QStringList());
    QCOMPARE(rowCount("SELECT COUNT(*) FROM uploads"), 0);
    QCOMPARE(rowCount("SELECT COUNT(*) FROM post_media"), postMedia);
}

void TestUploadStorage::spaceAndWindowAreBounded_data() {
    QTest::addColumn<bool>("window");  // else the space
    QTest::addColumn<QString>("refusal");
    QTest::newRow("space") << false << kStorageFull;
    QTest::newRow("window") << true << kTooFast;
}

void TestUploadStorage::spaceAndWindowAreBounded() {
    QFETCH(bool, window);
    QFETCH(QString, refusal);
    constexpr std::size_t kFile = 300 * 1024;
    DemoServer::Options options;
    (window ? options.limits.uploadBytesPerWindow : options.limits.maxStoredBytesPerUser) =
        3 * kFile - 1000;
    auto backend = startBackend(options);
    QVERIFY(backend->client);
    const std::string folder = backend->server.uploadsFolder();

    QCOMPARE(backend->sendFile(kFamily, jpegOf(kFile))->status, 200);
    QCOMPARE(backend->sendFile(kFamily, jpegOf(kFile))->status, 200);
    const std::string firstMessage = backend->newestMessageId();
    // Its length passes (the form beside a file may take more), its file does not.
    const auto third = backend->sendFile(kFamily, jpegOf(kFile));
    QVERIFY(third);
    QCOMPARE(third->status, 413);
    QVERIFY2(third->body.find(refusal.toStdString()) != std::string::npos, third->body.c_str());
    QCOMPARE(entriesOf(folder).size(), 2);
    QCOMPARE(rowCount("SELECT COUNT(*) FROM uploads"), 2);
    // The messages without files still go, and another family has space of its own.
    const auto text =
        backend->client->Post("/api/conversation/message", backend->bearer(kFamily),
                              httplib::Params{{"ConversationId", backend->conversationOf(kFamily)},
                                              {"Message", "Sin archivo"},
                                              {"CreationDate", "638000000000000000"}});
    QCOMPARE(text->status, 200);
    QCOMPARE(backend->sendFile(kOtherFamily, jpegOf(kFile))->status, 200);

    // Deleting frees space but sends nothing back in time.
    QCOMPARE(
        backend->client->Delete("/api/message/delete?id=" + firstMessage, backend->bearer(kFamily))
            ->status,
        200);
    const auto afterDeleting = backend->sendFile(kFamily, jpegOf(kFile));
    QVERIFY(afterDeleting);
    QCOMPARE(afterDeleting->status, window ? 413 : 200);
}

void TestUploadStorage::memoryDatabaseKeepsFilesInAPrivateFolder() {
    std::string folder;
    {
        DemoServer::Options options;
        Backend backend(options);
        QVERIFY(backend.client);
        folder = backend.server.uploadsFolder();
        QVERIFY(!folder.empty());
        QCOMPARE(modeOf(folder), 0700u);
        QCOMPARE(backend.sendFile(kFamily, jpegOf(1000))->status, 200);
        const QStringList files = entriesOf(folder);
        QCOMPARE(files.size(), 1);
        QCOMPARE(modeOf(std::filesystem::path(folder) / files.front().toStdString()), 0600u);
    }
    QVERIFY(!std::filesystem::exists(folder));
}

void TestUploadStorage::startMovesOldRowsOutAndRemovesLeftovers() {
    const std::string kept = "upload-00112233445566ff.jpg";
    const std::string bytes = jpegOf(70000);
    {
        // A database of the form where the bytes were kept in the row.
        Database db(m_dbPath);
        db.execScript(
            "CREATE TABLE uploads (name TEXT PRIMARY KEY, content_type TEXT NOT NULL, bytes BLOB "
            "NOT NULL);");
        auto insert =
            db.prepare("INSERT INTO uploads (name, content_type, bytes) VALUES (?1, ?2, ?3)");
        insert.bind(1, kept)
            .bind(2, "image/jpeg")
            .bindBlob(3, std::vector<unsigned char>(bytes.begin(), bytes.end()));
        insert.run();
    }
    const std::filesystem::path folder = m_dir->filePath("jardin-uploads").toStdString();
    std::filesystem::create_directory(folder);
    std::ofstream(folder / ".receiving-0011223344556677") << "a part of an upload cut short";

    auto backend = startBackend();
    QVERIFY(backend->client);
    QCOMPARE(entriesOf(folder.string()), QStringList{QString::fromStdString(kept)});
    QVERIFY(fileText(folder / kept) == bytes);
    QCOMPARE(modeOf(folder / kept), 0600u);
    QCOMPARE(rowCount("SELECT COUNT(*) FROM pragma_table_info('uploads') WHERE name = 'bytes'"), 0);
    QCOMPARE(rowCount("SELECT size FROM uploads WHERE name = '" + kept + "'"),
             std::int64_t(bytes.size()));
    const auto served = backend->client->Get("/media/" + kept);
    QVERIFY(served);
    QCOMPARE(served->status, 200);
    QVERIFY(served->body == bytes);
}

QTEST_GUILESS_MAIN(TestUploadStorage)
#include "tst_upload_storage.moc"
