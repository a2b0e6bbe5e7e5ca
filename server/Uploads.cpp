/*
 * Keeps uploaded files as database rows and serves them over HTTP under random names. storeUpload
 * builds names that the route pattern in mountUploads must accept, so the two have to change
 * together. Both take the database lock and create the table before preparing a statement, so
 * neither depends on earlier setup.
 */
#include "Uploads.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "Database.h"

namespace jardin::server {

namespace {

// Compares exactly and in lower case, so parameters must already be cut off, as cleanContentType
// does. Unlisted types get "bin", which still fits the route's limit of four characters.
std::string extensionFor(const std::string& contentType) {
    if (contentType == "image/jpeg")
        return "jpg";
    if (contentType == "image/png")
        return "png";
    if (contentType == "image/gif")
        return "gif";
    if (contentType == "application/pdf")
        return "pdf";
    if (contentType == "video/mp4")
        return "mp4";
    if (contentType == "video/quicktime")
        return "mov";
    return "bin";
}

// Eight bytes give the 16 digits that the route pattern demands; the padding in "%02x" keeps byte
// 10 as "0a".
std::string randomHex() {
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for an upload name");
    std::string text;
    char digits[3];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// The cast is needed because std::isalnum is undefined for negative char values.
bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
           c == '_';
}

}  // namespace

void createUploadSchema(Database& db) {
    db.execScript(
        "CREATE TABLE IF NOT EXISTS uploads ("
        "  name TEXT PRIMARY KEY,"
        "  content_type TEXT NOT NULL,"
        "  bytes BLOB NOT NULL);");
}

// "image/png; name=x" becomes "image/png". Without a semicolon, find gives npos and substr keeps
// the whole text.
std::string cleanContentType(const std::string& contentType) {
    const std::string type = contentType.substr(0, contentType.find(';'));
    const auto slash = type.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == type.size() || type.size() > 100)
        return "application/octet-stream";
    // Only the first slash is exempt, so a second one, a space or a control character leads to the
    // fallback type.
    for (std::size_t i = 0; i < type.size(); ++i) {
        if (i != slash && !isTokenChar(type[i]))
            return "application/octet-stream";
    }
    return type;
}

// The cleaned type decides both the extension and the stored column, so the two agree. The name is
// made before the lock is taken, which keeps the locked part to database work.
std::string storeUpload(Database& db, const std::string& bytes, const std::string& contentType) {
    const std::string type = cleanContentType(contentType);
    const std::string name = "upload-" + randomHex() + "." + extensionFor(type);
    const auto lock = db.lock();
    createUploadSchema(db);
    auto insert = db.prepare("INSERT INTO uploads (name, content_type, bytes) VALUES (?1, ?2, ?3)");
    insert.bind(1, name).bind(2, type).bindBlob(
        3, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    insert.run();
    return name;
}

void mountUploads(httplib::Server& server, Database& db,
                  std::function<void(const httplib::Request&)> onRequest) {
    server.Get(
        R"(/media/(upload-[0-9a-f]{16}\.[a-z0-9]{1,4}))",
        [&db, onRequest = std::move(onRequest)](const httplib::Request& request,
                                                httplib::Response& response) {
            // Runs before the lock is taken, and also for names that turn out not to exist.
            onRequest(request);
            const auto lock = db.lock();
            createUploadSchema(db);
            auto select = db.prepare("SELECT content_type, bytes FROM uploads WHERE name = ?1");
            select.bind(1, std::string(request.matches[1]));
            if (!select.step()) {
                response.status = 404;
                return;
            }
            // The whole file is copied into the response while the lock is held, so the row cannot
            // change under it.
            const auto bytes = select.columnBlob(1);
            response.set_content(std::string(bytes.begin(), bytes.end()), select.columnText(0));
        });
}

}  // namespace jardin::server
