#pragma once

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
}

namespace jardin::server {

class Database;

// Files that users sent, kept in the database and served like the demo media at
// /media/<name>, with the media type they were sent with.
void createUploadSchema(Database& db);

// Stores the bytes and returns the new media name ("upload-<16 hex digits>.<extension>"); the
// extension follows the media type, never the name the client gave.
std::string storeUpload(Database& db, const std::string& bytes, const std::string& contentType);

// A media type as sent in a multipart part, reduced to "type/subtype" when it is well formed;
// "application/octet-stream" otherwise.
std::string cleanContentType(const std::string& contentType);

// Serves GET /media/upload-... from the database; mount before the media folder's route.
// `onRequest` sees each request first.
void mountUploads(httplib::Server& server, Database& db,
                  std::function<void(const httplib::Request&)> onRequest);

}  // namespace jardin::server
