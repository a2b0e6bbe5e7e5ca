#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServerLimits.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace jardin::server {

class Database;
class ReceivedFile;

// The answer's error text for a file whose content is of no type the app sends.
constexpr const char* kRefusedUploadText = "Tipo de archivo no admitido";
// The answer's error texts for a user past `maxStoredBytesPerUser` / `uploadBytesPerWindow`.
constexpr const char* kStorageFullText = "Has superado el espacio disponible para archivos";
constexpr const char* kUploadRateText =
    "Has enviado demasiados archivos en poco tiempo. Vuelve a intentarlo en unos minutos";

struct StoredUpload {
    std::string name;
    std::string contentType;
};

// Why a file is not stored: the status and the envelope error's text.
struct UploadRefusal {
    int status = 400;
    std::string message;
};

// What a user may still store now: the smaller of what is left of their space and of their
// allowance for the current window, and the text that tells the limit once it is reached.
struct UploadAllowance {
    std::uint64_t bytes = 0;
    const char* refusalText = kStorageFullText;
};

// Files that users sent: each one a file of the uploads folder (mode 0700, files 0600, names made
// by the server only), with a row of the database for its type, owner and size; served like the
// demo media at /media/<name>, with the media type their content shows (the type the sender
// declared is never trusted: it could make a page of the server's own address out of a file).
class UploadStore {
  public:
    // The folder beside the database file ("<folder>/<name>-uploads"); for an in-memory database
    // a private folder of the system's temporary folder, removed with the store. Files left by an
    // upload that was under way when the server went down are removed; files of an older form of
    // the database (kept in its rows) are moved out to the folder.
    UploadStore(Database& db, const std::string& dbPath, const ServerLimits& limits);
    ~UploadStore();
    UploadStore(const UploadStore&) = delete;
    UploadStore& operator=(const UploadStore&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    UploadAllowance allowance(std::int64_t owner);

    // Removes the files of these names and their rows; a name of the demo media folder is left
    // alone.
    void remove(const std::vector<std::string>& names);

    // Serves GET /media/upload-... from the folder, read from disk as it is sent; mount before the
    // media folder's route. `onRequest` sees each request first.
    void mount(httplib::Server& server, std::function<void(const httplib::Request&)> onRequest);

  private:
    friend class RequestUploads;
    void migrateRowsWithBytes();
    void removeLeftovers();
    std::uint64_t storedBytes(std::int64_t owner);
    using Clock = std::chrono::steady_clock;
    // Counts `bytes` into the owner's window when they fit it; what was counted at `at` is taken
    // back by release() when its request fails.
    std::optional<Clock::time_point> reserve(std::int64_t owner, std::uint64_t bytes);
    void release(std::int64_t owner, Clock::time_point at, std::uint64_t bytes);
    std::uint64_t recentBytes(std::int64_t owner, Clock::time_point now);

    Database& db_;
    const ServerLimits limits_;
    std::filesystem::path folder_;
    bool privateFolder_ = false;
    std::mutex mutex_;  // the window's record
    // Per owner, the bytes stored in the current window and when; entries older than the window
    // are dropped when the owner stores again, an owner with none is dropped.
    std::map<std::int64_t, std::deque<std::pair<Clock::time_point, std::uint64_t>>> recent_;
};

// The files one request stores. store() checks a received file and adds its row; the files are
// moved into place by commit(), once the operation has succeeded; without it the rows added are
// removed again and the received files go with their owners.
class RequestUploads {
  public:
    RequestUploads(UploadStore& store, std::int64_t owner) : store_(store), owner_(owner) {}
    ~RequestUploads();
    RequestUploads(const RequestUploads&) = delete;
    RequestUploads& operator=(const RequestUploads&) = delete;

    // The new media name ("upload-<16 hex digits>.<extension>", the extension following the
    // type) and the type the content shows; the refusal when it is of no type the app sends or
    // past the owner's limits.
    struct Outcome {
        std::optional<StoredUpload> upload;
        UploadRefusal refusal;
    };
    Outcome store(ReceivedFile& file);
    // False when a file could not be moved into place (its rows are removed then).
    bool commit();

    void remove(const std::vector<std::string>& names) { store_.remove(names); }

  private:
    struct Pending {
        ReceivedFile* file;
        std::string name;
        std::chrono::steady_clock::time_point counted;
    };
    UploadStore& store_;
    const std::int64_t owner_;
    std::vector<Pending> pending_;
    bool committed_ = false;
};

}  // namespace jardin::server
