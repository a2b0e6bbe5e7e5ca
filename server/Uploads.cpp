#include "Uploads.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <cstdio>
#include <map>
#include <vector>

#include "Database.h"
#include "MediaType.h"

namespace jardin::server {

namespace {

std::string extensionFor(const std::string& contentType) {
    static const std::map<std::string, std::string> extensions = {
        {"image/jpeg", "jpg"},      {"image/png", "png"},       {"image/gif", "gif"},
        {"image/bmp", "bmp"},       {"image/webp", "webp"},     {"image/heic", "heic"},
        {"video/mp4", "mp4"},       {"video/quicktime", "mov"}, {"video/3gpp", "3gp"},
        {"video/x-msvideo", "avi"}, {"video/webm", "webm"},     {"video/x-matroska", "mkv"},
        {"application/pdf", "pdf"}};
    const auto found = extensions.find(contentType);
    return found == extensions.end() ? "bin" : found->second;
}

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

}  // namespace

void createUploadSchema(Database& db) {
    db.execScript(
        "CREATE TABLE IF NOT EXISTS uploads ("
        "  name TEXT PRIMARY KEY,"
        "  content_type TEXT NOT NULL,"
        "  bytes BLOB NOT NULL);");
}

std::optional<StoredUpload> storeUpload(Database& db, const std::string& bytes) {
    const auto type = sniffedMediaType(bytes);
    if (!type)
        return std::nullopt;
    StoredUpload upload{"upload-" + randomHex() + "." + extensionFor(*type), *type};
    const auto lock = db.lock();
    createUploadSchema(db);
    auto insert = db.prepare("INSERT INTO uploads (name, content_type, bytes) VALUES (?1, ?2, ?3)");
    insert.bind(1, upload.name)
        .bind(2, upload.contentType)
        .bindBlob(3, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    insert.run();
    return upload;
}

void removeUploads(Database& db, const std::vector<std::string>& names) {
    const auto lock = db.lock();
    createUploadSchema(db);
    auto remove = db.prepare("DELETE FROM uploads WHERE name = ?1");
    for (const std::string& name : names) {
        remove.reset();
        remove.bind(1, name);
        remove.run();
    }
}

void mountUploads(httplib::Server& server, Database& db,
                  std::function<void(const httplib::Request&)> onRequest) {
    server.Get(R"(/media/(upload-[0-9a-f]{16}\.[a-z0-9]{1,4}))",
               [&db, onRequest = std::move(onRequest)](const httplib::Request& request,
                                                       httplib::Response& response) {
                   onRequest(request);
                   const auto lock = db.lock();
                   createUploadSchema(db);
                   auto select =
                       db.prepare("SELECT content_type, bytes FROM uploads WHERE name = ?1");
                   select.bind(1, std::string(request.matches[1]));
                   if (!select.step()) {
                       response.status = 404;
                       return;
                   }
                   const auto bytes = select.columnBlob(1);
                   const std::string type = select.columnText(0);
                   response.set_header("X-Content-Type-Options", "nosniff");
                   if (!isShownInPlace(type))
                       response.set_header("Content-Disposition", "attachment");
                   response.set_content(std::string(bytes.begin(), bytes.end()), type);
               });
}

}  // namespace jardin::server
