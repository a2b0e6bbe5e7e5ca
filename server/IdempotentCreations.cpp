#include "IdempotentCreations.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "Database.h"
#include "Envelope.h"
#include "ReceivedFile.h"
#include "operations/Operation.h"

namespace jardin::server {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

std::array<unsigned char, 32> sha256(const std::string& text) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

std::string hex(const std::array<unsigned char, 32>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

// The stored name of a key, and the key its answer is sealed with: both derived from the key,
// which only the client holds.
std::string keyHash(const std::string& key) {
    return hex(sha256(std::string("jardin idempotency id", 22) + key));
}
std::array<unsigned char, 32> sealingKey(const std::string& key) {
    return sha256(std::string("jardin idempotency answer", 26) + key);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        throw std::runtime_error("no cipher context");
    }
    return context;
}

// nonce | tag | ciphertext of `plain`, bound to `associated`.
Bytes seal(const std::string& key, const std::string& associated, const std::string& plain) {
    const auto secret = sealingKey(key);
    Bytes out(kNonceBytes + kTagBytes + plain.size());
    if (RAND_bytes(out.data(), static_cast<int>(kNonceBytes)) != 1) {
        throw std::runtime_error("no random bytes");
    }
    auto context = newContext();
    int length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(plain.data());
    const auto* extra = reinterpret_cast<const unsigned char*>(associated.data());
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, secret.data(), out.data()) !=
            1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &length, extra,
                          static_cast<int>(associated.size())) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data() + kNonceBytes + kTagBytes, &length, data,
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + kNonceBytes + kTagBytes + length,
                            &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                            out.data() + kNonceBytes) != 1) {
        throw std::runtime_error("sealing failed");
    }
    return out;
}

std::optional<std::string> open(const std::string& key, const std::string& associated,
                                const Bytes& sealed) {
    if (sealed.size() < kNonceBytes + kTagBytes) {
        return std::nullopt;
    }
    const auto secret = sealingKey(key);
    std::string plain(sealed.size() - kNonceBytes - kTagBytes, '\0');
    auto context = newContext();
    int length = 0;
    auto* data = reinterpret_cast<unsigned char*>(plain.data());
    const auto* extra = reinterpret_cast<const unsigned char*>(associated.data());
    Bytes tag(sealed.begin() + kNonceBytes, sealed.begin() + kNonceBytes + kTagBytes);
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, secret.data(),
                           sealed.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &length, extra,
                          static_cast<int>(associated.size())) != 1 ||
        EVP_DecryptUpdate(context.get(), data, &length, sealed.data() + kNonceBytes + kTagBytes,
                          static_cast<int>(plain.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), data + length, &length) != 1) {
        return std::nullopt;
    }
    return plain;
}

std::string associatedData(const IdempotentCreations::Request& request) {
    return std::to_string(request.userId) + '\n' + request.operation;
}

// "200\n<body>"
std::string answerText(const IdempotentCreations::Answer& answer) {
    return std::to_string(answer.status) + '\n' + answer.body;
}

std::optional<IdempotentCreations::Answer> answerOf(const std::string& text) {
    const auto newline = text.find('\n');
    if (newline == std::string::npos || newline == 0 || newline > 3) {
        return std::nullopt;
    }
    return IdempotentCreations::Answer{std::stoi(text.substr(0, newline)),
                                       text.substr(newline + 1)};
}

std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

IdempotentCreations::Answer refusal(const IdempotentCreations::Request& request, int status,
                                    const std::string& message) {
    return {status, makeEnvelope(request.operation, nullptr, {{message, status}}).dump()};
}

std::string lengthPrefixed(const std::string& text) {
    return std::to_string(text.size()) + ':' + text;
}

bool succeeded(const IdempotentCreations::Answer& answer) {
    return answer.status >= 200 && answer.status < 300;
}

}  // namespace

IdempotentCreations::IdempotentCreations(Limits limits) : limits_(std::move(limits)) {
    if (!limits_.clock) {
        limits_.clock = systemSeconds;
    }
}

bool IdempotentCreations::creates(const std::string& operation) {
    static const std::set<std::string> creations = {
        "createTeacherPost", "createParentPost",   "addMultimediaToPost", "sendMessage",
        "postCalendarEvent", "createConversation", "createUser",
    };
    return creations.count(operation) != 0;
}

bool IdempotentCreations::wellFormed(const std::string& key) {
    return key.size() >= 16 && key.size() <= 128 &&
           key.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
               "-_") == std::string::npos;
}

std::string IdempotentCreations::contentDigest(const Arguments& arguments) {
    std::string content;
    for (const auto& [name, text] : arguments.texts()) {
        content += lengthPrefixed(name) + lengthPrefixed(text);
    }
    for (const auto& [name, file] : arguments.files()) {
        content += lengthPrefixed(name) + lengthPrefixed(file.filename) +
                   lengthPrefixed(file.contentType) +
                   (file.received ? file.received->digest() : std::string());
    }
    return hex(sha256(content));
}

void IdempotentCreations::prepare(Database& db) {
    db.execScript(
        "CREATE TABLE IF NOT EXISTS idempotency_keys ("
        " user_id INTEGER NOT NULL,"
        " operation TEXT NOT NULL,"
        " key_hash TEXT NOT NULL,"
        " content_digest TEXT NOT NULL,"
        " answer BLOB NOT NULL,"
        " created_at INTEGER NOT NULL,"
        " PRIMARY KEY (user_id, operation, key_hash))");
}

std::int64_t IdempotentCreations::storedCount(Database& db) {
    auto lock = db.lock();
    auto statement = db.prepare("SELECT COUNT(*) FROM idempotency_keys");
    return statement.step() ? statement.columnInt(0) : 0;
}

IdempotentCreations::Answer IdempotentCreations::answer(Database& db, const Request& request,
                                                        const std::function<Answer()>& create) {
    const Slot slot{request.userId, request.operation, keyHash(request.key)};
    Answer stored;
    switch (claim(db, request, slot, stored)) {
        case Claim::Stored:
            return stored;
        case Claim::OtherContent:
            return refusal(request, 422,
                           "Esta clave de operación ya se usó con otro contenido; vuelve a "
                           "enviarlo como una operación nueva");
        case Claim::Busy:
            return refusal(request, 409,
                           "La misma operación está en curso; inténtalo de nuevo en un momento");
        case Claim::Ours:
            break;
    }
    Answer answer;
    try {
        answer = create();
    } catch (...) {
        finish(db, request, slot, Answer{500, {}});
        throw;
    }
    finish(db, request, slot, answer);
    return answer;
}

IdempotentCreations::Claim IdempotentCreations::claim(Database& db, const Request& request,
                                                      const Slot& slot, Answer& stored) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(limits_.waitMs);
    std::unique_lock lock(mutex_);
    while (true) {
        {
            auto dbLock = db.lock();
            db.prepare("DELETE FROM idempotency_keys WHERE created_at <= ?1")
                .bind(1, limits_.clock() - limits_.keepSeconds)
                .run();
            auto row = db.prepare(
                "SELECT content_digest, answer FROM idempotency_keys"
                " WHERE user_id = ?1 AND operation = ?2 AND key_hash = ?3");
            row.bind(1, request.userId).bind(2, request.operation).bind(3, std::get<2>(slot));
            if (row.step()) {
                if (row.columnText(0) != request.contentDigest) {
                    return Claim::OtherContent;
                }
                const auto text = open(request.key, associatedData(request), row.columnBlob(1));
                const auto answer = text ? answerOf(*text) : std::nullopt;
                if (!answer) {
                    throw std::runtime_error("a kept answer cannot be read");
                }
                stored = *answer;
                return Claim::Stored;
            }
        }
        const auto running = running_.find(slot);
        if (running == running_.end()) {
            running_.emplace(slot, request.contentDigest);
            return Claim::Ours;
        }
        if (running->second != request.contentDigest) {
            return Claim::OtherContent;
        }
        if (finished_.wait_until(lock, deadline) == std::cv_status::timeout &&
            running_.count(slot) != 0) {
            return Claim::Busy;
        }
    }
}

void IdempotentCreations::finish(Database& db, const Request& request, const Slot& slot,
                                 const Answer& answer) {
    {
        std::lock_guard lock(mutex_);
        if (succeeded(answer)) {
            auto dbLock = db.lock();
            db.prepare(
                  "INSERT OR REPLACE INTO idempotency_keys"
                  " (user_id, operation, key_hash, content_digest, answer, created_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .bind(1, request.userId)
                .bind(2, request.operation)
                .bind(3, std::get<2>(slot))
                .bind(4, request.contentDigest)
                .bindBlob(5, seal(request.key, associatedData(request), answerText(answer)))
                .bind(6, limits_.clock())
                .run();
        }
        running_.erase(slot);
    }
    finished_.notify_all();
}

}  // namespace jardin::server
