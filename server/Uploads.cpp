#include "Uploads.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <regex>
#include <stdexcept>

#include "Database.h"
#include "MediaType.h"
#include "ReceivedFile.h"

namespace jardin::server {

namespace {

constexpr std::size_t kServedChunkBytes = 64 * 1024;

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

// A name the server made: nothing else is ever opened or removed in the folder.
bool isUploadName(const std::string& name) {
    static const std::regex pattern(R"(upload-[0-9a-f]{16}\.[a-z0-9]{1,4})");
    return std::regex_match(name, pattern);
}

// The folder, made private to this user; a symbolic link or anything not a folder is refused.
void makePrivateFolder(const std::filesystem::path& folder) {
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || ::chmod(folder.c_str(), 0700) != 0)
        throw std::runtime_error("cannot use the uploads folder " + folder.string());
}

std::filesystem::path privateTemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "jardin-uploads-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a folder for uploads");
    return pattern;
}

// An open file of the folder, closed with the last answer that reads it.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool hasColumn(Database& db, const char* table, const std::string& column) {
    auto columns = db.prepare(std::string("PRAGMA table_info(") + table + ")");
    while (columns.step())
        if (columns.columnText(1) == column)
            return true;
    return false;
}

}  // namespace

UploadStore::UploadStore(Database& db, const std::string& dbPath, const ServerLimits& limits)
    : db_(db), limits_(limits) {
    if (dbPath.empty() || dbPath == ":memory:") {
        folder_ = privateTemporaryFolder();
        privateFolder_ = true;
    } else {
        const std::filesystem::path database(dbPath);
        folder_ = database.parent_path() / (database.stem().string() + "-uploads");
        makePrivateFolder(folder_);
    }
    const auto lock = db_.lock();
    db_.execScript(
        "CREATE TABLE IF NOT EXISTS uploads ("
        "  name TEXT PRIMARY KEY,"
        "  content_type TEXT NOT NULL,"
        "  owner_id INTEGER NOT NULL DEFAULT 0,"
        "  size INTEGER NOT NULL DEFAULT 0);");
    migrateRowsWithBytes();
    removeLeftovers();
}

UploadStore::~UploadStore() {
    if (privateFolder_) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// An older database kept each file in its row; the bytes move out to the folder, once. Their
// owner was not recorded then, so they count to nobody's space.
void UploadStore::migrateRowsWithBytes() {
    if (!hasColumn(db_, "uploads", "bytes"))
        return;
    if (!hasColumn(db_, "uploads", "owner_id"))
        db_.execScript("ALTER TABLE uploads ADD COLUMN owner_id INTEGER NOT NULL DEFAULT 0;");
    if (!hasColumn(db_, "uploads", "size"))
        db_.execScript("ALTER TABLE uploads ADD COLUMN size INTEGER NOT NULL DEFAULT 0;");
    Transaction transaction(db_);
    auto rows = db_.prepare("SELECT name, bytes FROM uploads");
    auto sized = db_.prepare("UPDATE uploads SET size = ?2 WHERE name = ?1");
    while (rows.step()) {
        const std::string name = rows.columnText(0);
        if (!isUploadName(name))
            continue;
        const auto bytes = rows.columnBlob(1);
        ReceivedFile file(folder_);
        if (!file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size()) ||
            !file.moveTo(folder_ / name))
            throw std::runtime_error("cannot move the stored files to " + folder_.string());
        sized.reset();
        sized.bind(1, name).bind(2, static_cast<std::int64_t>(bytes.size()));
        sized.run();
    }
    db_.execScript("ALTER TABLE uploads DROP COLUMN bytes;");
    transaction.commit();
}

void UploadStore::removeLeftovers() {
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().filename().string().starts_with(ReceivedFile::kTemporaryPrefix))
            std::filesystem::remove(entry.path());
}

std::uint64_t UploadStore::storedBytes(std::int64_t owner) {
    const auto lock = db_.lock();
    auto sum = db_.prepare("SELECT COALESCE(SUM(size), 0) FROM uploads WHERE owner_id = ?1");
    sum.bind(1, owner);
    return sum.step() ? static_cast<std::uint64_t>(sum.columnInt(0)) : 0;
}

std::uint64_t UploadStore::recentBytes(std::int64_t owner, Clock::time_point now) {
    const auto found = recent_.find(owner);
    if (found == recent_.end())
        return 0;
    auto& entries = found->second;
    const auto windowStart = now - std::chrono::seconds(limits_.uploadWindowSeconds);
    while (!entries.empty() && entries.front().first <= windowStart)
        entries.pop_front();
    std::uint64_t total = 0;
    for (const auto& [at, bytes] : entries)
        total += bytes;
    if (entries.empty())
        recent_.erase(found);
    return total;
}

UploadAllowance UploadStore::allowance(std::int64_t owner) {
    const std::uint64_t stored = storedBytes(owner);
    const std::uint64_t space =
        stored >= limits_.maxStoredBytesPerUser ? 0 : limits_.maxStoredBytesPerUser - stored;
    std::lock_guard lock(mutex_);
    const std::uint64_t recent = recentBytes(owner, Clock::now());
    const std::uint64_t window =
        recent >= limits_.uploadBytesPerWindow ? 0 : limits_.uploadBytesPerWindow - recent;
    return window < space ? UploadAllowance{window, kUploadRateText}
                          : UploadAllowance{space, kStorageFullText};
}

std::optional<UploadStore::Clock::time_point> UploadStore::reserve(std::int64_t owner,
                                                                   std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (recentBytes(owner, now) + bytes > limits_.uploadBytesPerWindow)
        return std::nullopt;
    recent_[owner].emplace_back(now, bytes);
    return now;
}

void UploadStore::release(std::int64_t owner, Clock::time_point at, std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    const auto found = recent_.find(owner);
    if (found == recent_.end())
        return;
    auto& entries = found->second;
    const auto entry = std::find(entries.begin(), entries.end(), std::make_pair(at, bytes));
    if (entry != entries.end())
        entries.erase(entry);
    if (entries.empty())
        recent_.erase(found);
}

void UploadStore::remove(const std::vector<std::string>& names) {
    const auto lock = db_.lock();
    auto remove = db_.prepare("DELETE FROM uploads WHERE name = ?1");
    for (const std::string& name : names) {
        if (!isUploadName(name))
            continue;
        remove.reset();
        remove.bind(1, name);
        remove.run();
        ::unlink((folder_ / name).c_str());
    }
}

void UploadStore::mount(httplib::Server& server,
                        std::function<void(const httplib::Request&)> onRequest) {
    server.Get(R"(/media/(upload-[0-9a-f]{16}\.[a-z0-9]{1,4}))",
               [this, onRequest = std::move(onRequest)](const httplib::Request& request,
                                                        httplib::Response& response) {
                   onRequest(request);
                   const std::string name = request.matches[1];
                   std::string type;
                   {
                       const auto lock = db_.lock();
                       auto select =
                           db_.prepare("SELECT content_type FROM uploads WHERE name = ?1");
                       select.bind(1, name);
                       if (!select.step()) {
                           response.status = 404;
                           return;
                       }
                       type = select.columnText(0);
                   }
                   auto file = std::make_shared<OpenFile>();
                   file->fd = ::open((folder_ / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                   struct stat info {};
                   if (file->fd < 0 || ::fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode)) {
                       response.status = 404;
                       return;
                   }
                   response.set_header("X-Content-Type-Options", "nosniff");
                   if (!isShownInPlace(type))
                       response.set_header("Content-Disposition", "attachment");
                   response.set_content_provider(
                       static_cast<std::size_t>(info.st_size), type,
                       [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                           std::array<char, kServedChunkBytes> chunk;
                           const ssize_t n =
                               ::pread(file->fd, chunk.data(), std::min(length, chunk.size()),
                                       static_cast<off_t>(offset));
                           return n > 0 && sink.write(chunk.data(), static_cast<std::size_t>(n));
                       });
               });
}

RequestUploads::~RequestUploads() {
    if (committed_ || pending_.empty())
        return;
    std::vector<std::string> names;
    for (const Pending& pending : pending_) {
        names.push_back(pending.name);
        store_.release(owner_, pending.counted, pending.file->size());
    }
    store_.remove(names);
}

RequestUploads::Outcome RequestUploads::store(ReceivedFile& file) {
    const auto type = sniffedMediaType(file.head());
    if (!type)
        return {std::nullopt, {400, kRefusedUploadText}};
    const auto lock = store_.db_.lock();
    if (store_.storedBytes(owner_) + file.size() > store_.limits_.maxStoredBytesPerUser)
        return {std::nullopt, {413, kStorageFullText}};
    const auto counted = store_.reserve(owner_, file.size());
    if (!counted)
        return {std::nullopt, {413, kUploadRateText}};
    StoredUpload upload{"upload-" + randomUploadHex() + "." + extensionFor(*type), *type};
    auto insert = store_.db_.prepare(
        "INSERT INTO uploads (name, content_type, owner_id, size) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, upload.name)
        .bind(2, upload.contentType)
        .bind(3, owner_)
        .bind(4, static_cast<std::int64_t>(file.size()));
    insert.run();
    pending_.push_back({&file, upload.name, *counted});
    return {upload, {}};
}

bool RequestUploads::commit() {
    for (const Pending& pending : pending_)
        if (!pending.file->moveTo(store_.folder_ / pending.name))
            return false;
    committed_ = true;
    return true;
}

}  // namespace jardin::server
