#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace jardin::server {

class Database;

// Files that users sent, kept in the database and served like the demo media at
// /media/<name>, with the media type their content shows (the type the sender declared is never
// trusted: it could make a page of the server's own address out of a file).
void createUploadSchema(Database& db);

struct StoredUpload {
    std::string name;
    std::string contentType;
};

// The answer's error text for a file whose content is of no type the app sends.
constexpr const char* kRefusedUploadText = "Tipo de archivo no admitido";

// Stores the bytes when they are of a type the app can send (sniffedMediaType) and returns the new
// media name ("upload-<16 hex digits>.<extension>", the extension following the type) with that
// type; nothing is stored otherwise.
std::optional<StoredUpload> storeUpload(Database& db, const std::string& bytes);

// Removes the stored files of these names; a name of the demo media folder is left alone.
void removeUploads(Database& db, const std::vector<std::string>& names);

// Serves GET /media/upload-... from the database; mount before the media folder's route.
// `onRequest` sees each request first.
void mountUploads(httplib::Server& server, Database& db,
                  std::function<void(const httplib::Request&)> onRequest);

}  // namespace jardin::server
