#include "ReceivedFile.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace jardin::server {

std::string randomUploadHex() {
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

ReceivedFile::ReceivedFile(const std::filesystem::path& folder)
    : path_(folder / (kTemporaryPrefix + randomUploadHex())),
      hash_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!hash_ || EVP_DigestInit_ex(hash_.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("no digest for an upload");
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw std::runtime_error("cannot create a file in the uploads folder");
}

ReceivedFile::~ReceivedFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!moved_)
        ::unlink(path_.c_str());
}

bool ReceivedFile::append(const char* data, std::size_t size) {
    if (head_.size() < kHeadBytes)
        head_.append(data, std::min(size, kHeadBytes - head_.size()));
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd_, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    size_ += size;
    return EVP_DigestUpdate(hash_.get(), data, size) == 1;
}

std::string ReceivedFile::digest() const {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> copy(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), hash_.get()) != 1 ||
        EVP_DigestFinal_ex(copy.get(), bytes, &length) != 1)
        throw std::runtime_error("no digest for an upload");
    std::string text;
    char digits[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

bool ReceivedFile::moveTo(const std::filesystem::path& target) {
    if (fd_ >= 0) {
        // On disk before its name is: a crash leaves either no file of that name or all of it.
        ::fdatasync(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    if (::rename(path_.c_str(), target.c_str()) != 0)
        return false;
    moved_ = true;
    return true;
}

}  // namespace jardin::server
