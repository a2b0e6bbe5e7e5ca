#pragma once

#include <openssl/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jardin::server {

// One file part of an upload, written to the uploads folder as it arrives under a temporary name
// of its own (".receiving-<random>", mode 0600), so that no more than a read's worth of it is in
// memory. The file is removed when the object goes, unless it was moved into place: a request
// that is refused or fails, however, leaves nothing behind.
class ReceivedFile {
  public:
    // The bytes kept in memory to tell the file's type by (MediaType.h reads fewer).
    static constexpr std::size_t kHeadBytes = 4096;
    static constexpr const char* kTemporaryPrefix = ".receiving-";

    // Throws std::runtime_error when the folder takes no new file.
    explicit ReceivedFile(const std::filesystem::path& folder);
    ~ReceivedFile();
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;

    // False when the bytes could not be written (a full disk).
    bool append(const char* data, std::size_t size);
    std::uint64_t size() const { return size_; }
    const std::string& head() const { return head_; }
    // SHA-256 of every byte appended so far, as 64 hexadecimal digits.
    std::string digest() const;

    // Renames the file to `target` (in the same folder); from then on it is no longer removed.
    bool moveTo(const std::filesystem::path& target);

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string head_;
    bool moved_ = false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> hash_;
};

// The file parts of one upload request, by field name, in the order they came.
using ReceivedFiles = std::vector<std::pair<std::string, std::unique_ptr<ReceivedFile>>>;

// A random name of 16 hex digits, for files and temporary files of the uploads folder.
std::string randomUploadHex();

}  // namespace jardin::server
