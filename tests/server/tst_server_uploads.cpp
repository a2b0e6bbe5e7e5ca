// The demo server's stored files and deletions, over loopback HTTP: an upload is typed by its
// content and served so that a browser cannot run it; deleting a message, a post or an event
// removes its text and its files; events made in the app belong to their author.

#include <httplib.h>

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "Database.h"
#include "DemoServer.h"

using jardin::server::Database;
using jardin::server::DemoServer;

namespace {

constexpr const char* kFamily = "familia.gomez@jardin.demo";
constexpr const char* kStaff = "maestra.ana@jardin.demo";

std::string bytesOf(const char* magic, std::size_t size, std::size_t length = 64) {
    std::string bytes(magic, size);
    bytes.resize(length, 'x');
    return bytes;
}

// An ISO base media file's start: a box "ftyp" naming `brand`.
std::string isoMedia(const char* brand) {
    return bytesOf(
               "\0\0\0\x18"
               "ftyp",
               8)
        .replace(8, 4, brand);
}

std::string riff(const char* form) {
    return bytesOf("RIFF\x24\0\0\0", 8).replace(8, 4, form);
}

const std::string kJpeg = bytesOf("\xFF\xD8\xFF\xE0", 4);
const std::string kHtml = "<html><body><form action=\"https://evil.example\">Entrar</form></html>";

std::string text(const httplib::Result& result) {
    return result ? result->body : std::string();
}

}  // namespace

class TestServerUploads : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void uploadsAreTypedByTheirContent_data();
    void uploadsAreTypedByTheirContent();
    void postFilesAreTypedByTheirContent();
    void deletedMessageLeavesNoTextNorFile();
    void deletedPostLeavesNoRowNorFile();
    void eventsOfTheAppBelongToTheirAuthor();

  private:
    httplib::Headers bearer(const char* email);
    std::int64_t userId(const char* email);
    std::int64_t familyConversation();
    std::int64_t count(const std::string& sql, const std::string& value);
    httplib::Result sendFile(const std::string& text, const std::string& bytes,
                             const std::string& declaredType);
    std::string newestAttachment();
    std::int64_t createPost(const std::string& title);

    QTemporaryDir m_dir;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
    std::unique_ptr<Database> m_db;
};

void TestServerUploads::initTestCase() {
    QVERIFY(m_dir.isValid());
    DemoServer::Options options;
    options.dbPath = m_dir.filePath("jardin.db").toStdString();
    m_server = std::make_unique<DemoServer>(options);
    QVERIFY(m_server->start());
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    m_db = std::make_unique<Database>(options.dbPath);
}

httplib::Headers TestServerUploads::bearer(const char* email) {
    return {{"Authorization", "Bearer " + m_server->issueTokenFor(email)}};
}

std::int64_t TestServerUploads::count(const std::string& sql, const std::string& value) {
    auto statement = m_db->prepare(sql);
    statement.bind(1, value);
    return statement.step() ? statement.columnInt(0) : -1;
}

std::int64_t TestServerUploads::userId(const char* email) {
    return count("SELECT id FROM users WHERE email = ?1", email);
}

std::int64_t TestServerUploads::familyConversation() {
    return count("SELECT MIN(id) FROM conversations WHERE family_id = ?1",
                 std::to_string(userId(kFamily)));
}

httplib::Result TestServerUploads::sendFile(const std::string& message, const std::string& bytes,
                                            const std::string& declaredType) {
    const httplib::MultipartFormDataItems form = {
        {"ConversationId", std::to_string(familyConversation()), "", ""},
        {"Message", message, "", ""},
        {"CreationDate", "638000000000000000", "", ""},
        {"File", bytes, "adjunto.bin", declaredType}};
    return m_client->Post("/api/conversation/message", bearer(kFamily), form);
}

std::string TestServerUploads::newestAttachment() {
    auto statement = m_db->prepare(
        "SELECT attached_name FROM conversation_messages WHERE id = (SELECT MAX(id) FROM "
        "conversation_messages)");
    return statement.step() ? statement.columnText(0) : std::string();
}

void TestServerUploads::uploadsAreTypedByTheirContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("served");  // empty = refused
    QTest::addColumn<bool>("download");

    const auto row = [](const char* name, const std::string& bytes, const char* declared,
                        const char* served, bool download = false) {
        QTest::newRow(name) << QByteArray::fromStdString(bytes) << QString(declared)
                            << QString(served) << download;
    };
    row("jpeg", kJpeg, "image/jpeg", "image/jpeg");
    row("png", bytesOf("\x89PNG\r\n\x1A\n", 8), "image/png", "image/png");
    row("gif", bytesOf("GIF89a", 6), "image/gif", "image/gif");
    row("bmp", bytesOf("BM", 2), "image/bmp", "image/bmp");
    row("webp", riff("WEBP"), "image/webp", "image/webp");
    row("heic", isoMedia("heic"), "image/heic", "image/heic");
    row("heif", isoMedia("mif1"), "image/heic", "image/heic");
    row("mp4", isoMedia("isom"), "video/mp4", "video/mp4");
    row("mov", isoMedia("qt  "), "video/quicktime", "video/quicktime");
    row("3gp", isoMedia("3gp4"), "video/3gpp", "video/3gpp");
    row("avi", riff("AVI "), "video/x-msvideo", "video/x-msvideo");
    row("webm", bytesOf("\x1A\x45\xDF\xA3\x9F\x42\x82\x84webm", 12), "video/webm", "video/webm");
    row("mkv", bytesOf("\x1A\x45\xDF\xA3\x9F\x42\x82\x88matroska", 16), "video/x-matroska",
        "video/x-matroska");
    row("pdf", bytesOf("%PDF-1.7\n", 9), "application/pdf", "application/pdf", true);
    row("jpeg declared as html", kJpeg, "text/html", "image/jpeg");
    row("html declared as jpeg", kHtml, "image/jpeg", "");
    row("html", kHtml, "text/html", "");
    row("svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>",
        "image/svg+xml", "");
    row("executable",
        bytesOf("\x7F"
                "ELF\x02\x01\x01",
                7),
        "application/octet-stream", "");
    row("riff of another kind", riff("WAVE"), "audio/wav", "");
    row("empty", "", "image/jpeg", "");
}

void TestServerUploads::uploadsAreTypedByTheirContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, declared);
    QFETCH(QString, served);
    QFETCH(bool, download);

    const std::string before = newestAttachment();
    const auto sent = sendFile("Adjunto", bytes.toStdString(), declared.toStdString());
    QVERIFY(sent);
    if (served.isEmpty()) {
        QCOMPARE(sent->status, 400);
        QVERIFY2(sent->body.find("Tipo de archivo no admitido") != std::string::npos,
                 sent->body.c_str());
        QCOMPARE(newestAttachment(), before);
        return;
    }
    QCOMPARE(sent->status, 200);
    const std::string name = newestAttachment();
    QVERIFY(name.starts_with("upload-"));

    const auto got = m_client->Get("/media/" + name);
    QVERIFY(got);
    QCOMPARE(got->status, 200);
    QCOMPARE(QString::fromStdString(got->get_header_value("Content-Type")), served);
    QCOMPARE(got->get_header_value("X-Content-Type-Options"), std::string("nosniff"));
    QCOMPARE(got->get_header_value("Content-Disposition"),
             std::string(download ? "attachment" : ""));
    QCOMPARE(QByteArray::fromStdString(got->body), bytes);
}

std::int64_t TestServerUploads::createPost(const std::string& title) {
    const std::string receivers = "{\"Recievers\":[{\"GroupName\":\"\",\"UserId\":\"" +
                                  std::to_string(userId(kFamily)) + "\"}]}";
    const auto created = m_client->Post("/api/teacher/post/create", bearer(kStaff),
                                        httplib::Params{{"Title", title},
                                                        {"Description", "Salida al parque"},
                                                        {"CreationTime", "638000000000000000"},
                                                        {"RecieversJson", receivers}});
    if (!created || created->status != 200)
        return -1;
    return count("SELECT MAX(id) FROM posts WHERE title = ?1", title);
}

void TestServerUploads::postFilesAreTypedByTheirContent() {
    const std::int64_t post = createPost("Excursión con archivo");
    QVERIFY(post > 0);
    const auto add = [&](const std::string& file, const std::string& thumbnail) {
        const httplib::MultipartFormDataItems form = {
            {"PostId", std::to_string(post), "", ""},
            {"Multimedia.File", file, "archivo", "image/jpeg"},
            {"Multimedia.FileName", "archivo", "", ""},
            {"Multimedia.FileDescription", "archivo", "", ""},
            {"Multimedia.Thumbnail", thumbnail, "miniatura.jpg", "image/jpeg"}};
        const auto answer = m_client->Post("/api/post/multimedia", bearer(kStaff), form);
        return answer ? answer->status : 0;
    };
    const std::string postId = std::to_string(post);
    QCOMPARE(add(kHtml, kJpeg), 400);
    QCOMPARE(add(bytesOf("%PDF-1.4\n", 9), kHtml), 400);
    QCOMPARE(count("SELECT COUNT(*) FROM post_media WHERE post_id = ?1", postId), 0);
    QCOMPARE(add(bytesOf("%PDF-1.4\n", 9), kJpeg), 200);
    QCOMPARE(count("SELECT COUNT(*) FROM post_media WHERE post_id = ?1 AND content_type = "
                   "'application/pdf'",
                   postId),
             1);
}

void TestServerUploads::deletedMessageLeavesNoTextNorFile() {
    const std::string secret = "Mensaje que se borra 7Q";
    const auto sent = sendFile(secret, kJpeg, "image/jpeg");
    QVERIFY(sent && sent->status == 200);
    const std::string name = newestAttachment();
    const std::string id =
        std::to_string(count("SELECT MAX(id) FROM conversation_messages WHERE text = ?1", secret));
    QCOMPARE(m_client->Get("/media/" + name)->status, 200);

    const auto staffTry = m_client->Delete("/api/message/delete?id=" + id, bearer(kStaff));
    QCOMPARE(staffTry->status, 404);
    QCOMPARE(m_client->Get("/media/" + name)->status, 200);

    const auto deleted = m_client->Delete("/api/message/delete?id=" + id, bearer(kFamily));
    QVERIFY(deleted);
    QCOMPARE(deleted->status, 200);
    QVERIFY(text(deleted).find("\"isDeleted\":true") != std::string::npos);
    QCOMPARE(m_client->Get("/media/" + name)->status, 404);
    QCOMPARE(count("SELECT COUNT(*) FROM conversation_messages WHERE text = ?1", secret), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM uploads WHERE name = ?1", name), 0);
    QCOMPARE(count("SELECT deleted FROM conversation_messages WHERE id = ?1", id), 1);
}

void TestServerUploads::deletedPostLeavesNoRowNorFile() {
    const std::int64_t post = createPost("Publicación que se borra");
    QVERIFY(post > 0);
    const std::string postId = std::to_string(post);
    const httplib::MultipartFormDataItems form = {
        {"PostId", postId, "", ""},
        {"Multimedia.File", isoMedia("isom"), "video", "video/mp4"},
        {"Multimedia.FileName", "video", "", ""},
        {"Multimedia.FileDescription", "video", "", ""},
        {"Multimedia.Thumbnail", kJpeg, "miniatura.jpg", "image/jpeg"}};
    QCOMPARE(m_client->Post("/api/post/multimedia", bearer(kStaff), form)->status, 200);
    std::string file;
    std::string thumbnail;
    {
        // Closed before the server writes: an open read would hold the database file.
        auto media = m_db->prepare("SELECT name, thumbnail FROM post_media WHERE post_id = ?1");
        media.bind(1, post);
        QVERIFY(media.step());
        file = media.columnText(0);
        thumbnail = media.columnText(1);
    }
    QCOMPARE(m_client->Get("/media/" + file)->status, 200);
    QCOMPARE(m_client->Get("/media/" + thumbnail)->status, 200);
    const std::filesystem::path folder = m_server->uploadsFolder();
    QVERIFY(std::filesystem::is_regular_file(folder / file));
    QVERIFY(std::filesystem::is_regular_file(folder / thumbnail));

    const auto deleted = m_client->Delete("/api/post/delete?id=" + postId, bearer(kStaff));
    QVERIFY(deleted);
    QCOMPARE(deleted->status, 200);
    QCOMPARE(m_client->Get("/media/" + file)->status, 404);
    QCOMPARE(m_client->Get("/media/" + thumbnail)->status, 404);
    QVERIFY(!std::filesystem::exists(folder / file));
    QVERIFY(!std::filesystem::exists(folder / thumbnail));
    QCOMPARE(count("SELECT COUNT(*) FROM posts WHERE id = ?1", postId), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM post_media WHERE post_id = ?1", postId), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM post_receivers WHERE post_id = ?1", postId), 0);
    QCOMPARE(m_client->Delete("/api/post/delete?id=" + postId, bearer(kStaff))->status, 404);
}

void TestServerUploads::eventsOfTheAppBelongToTheirAuthor() {
    const std::string title = "Reunión de familias 3K";
    const std::string receivers = "{\"Recievers\":[{\"GroupName\":\"\",\"UserId\":\"" +
                                  std::to_string(userId(kFamily)) + "\"}]}";
    const auto created = m_client->Post("/api/event/create", bearer(kStaff),
                                        httplib::Params{{"Title", title},
                                                        {"Description", "En el salón"},
                                                        {"Date", "638000000000000000"},
                                                        {"RecieversJson", receivers}});
    QVERIFY(created);
    QCOMPARE(created->status, 200);
    QVERIFY(text(m_client->Get("/api/teacher/events", bearer(kStaff))).find(title) !=
            std::string::npos);
    const std::string id =
        std::to_string(count("SELECT MAX(id) FROM calendar_events WHERE title = ?1", title));

    QCOMPARE(
        m_client->Delete("/api/event/delete?id=" + id, bearer("director.luis@jardin.demo"))->status,
        404);
    const auto deleted = m_client->Delete("/api/event/delete?id=" + id, bearer(kStaff));
    QVERIFY(deleted);
    QCOMPARE(deleted->status, 200);
    QVERIFY(text(m_client->Get("/api/teacher/events", bearer(kStaff))).find(title) ==
            std::string::npos);
    QCOMPARE(count("SELECT COUNT(*) FROM calendar_events WHERE id = ?1", id), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM calendar_event_receivers WHERE event_id = ?1", id), 0);
}

QTEST_GUILESS_MAIN(TestServerUploads)
#include "tst_server_uploads.moc"
