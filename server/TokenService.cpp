#include "TokenService.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

namespace jardin::server {

namespace {

// The order must agree with alphabetIndex, which computes the same positions from character
// ranges.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Gives -1 for anything outside the alphabet, including '=', so padded text is refused by the
// decoder.
int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '-') {
        return 62;
    }
    if (c == '_') {
        return 63;
    }
    return -1;
}

// This is wall-clock time, so setting the system clock moves the moment at which tokens expire.
std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Writes no padding: the single byte "M" (0x4D) becomes "TQ". The reserved size is rounded up to
// full groups of four.
std::string base64UrlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts to unsigned char, a byte of 0x80 or more could be sign-extended and
        // overwrite the bits of its neighbours.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One left-over byte needs two characters and two bytes need three; the unused low bits of the
    // last character are zero.
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (rest == 2) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> base64UrlDecode(std::string_view text) {
    // A remainder of one character carries only 6 bits, too few for a byte, so no encoding has
    // this length.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int index = alphabetIndex(c);
        if (index < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(index);
        bits += 6;
        // A byte is taken as soon as 8 bits are waiting. Older bits stay in the buffer but are
        // masked off here. For "TQ" the first 8 of 12 bits give "M" and the last 4 are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// With a random secret, tokens stop verifying once the service is created anew, for example after
// a restart.
TokenService::TokenService(std::string secret, int lifetimeSeconds)
    : secret_(std::move(secret)), lifetimeSeconds_(lifetimeSeconds) {
    if (secret_.empty()) {
        secret_ = randomSecret();
    }
}

// Returns 32 raw bytes, which may include zeros, so the string's size counts and not a terminator.
// Failure throws, so no token is ever signed with a zeroed buffer.
std::string TokenService::randomSecret() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes for the token secret");
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The new secret is drawn before the lock is taken: if that throws, the old one stays in force.
void TokenService::revokeAll() {
    std::string fresh = randomSecret();
    std::lock_guard lock(secretMutex_);
    secret_ = std::move(fresh);
}

void TokenService::revoke(const TokenClaims& claims) const {
    std::lock_guard lock(revokedMutex_);
    if (revoked_.size() >= pruneAtSize_) {
        const std::int64_t now = nowSeconds();
        std::erase_if(revoked_, [now](const auto& entry) { return entry.second <= now; });
        pruneAtSize_ = std::max<std::size_t>(64, 2 * revoked_.size());
    }
    revoked_.emplace(claims.id, claims.expiresAt);
}

std::size_t TokenService::revokedCount() const {
    std::lock_guard lock(revokedMutex_);
    return revoked_.size();
}

// The lock covers only the copy, so threads compute their HMACs in parallel. The result is the raw
// 32-byte digest, not text.
std::string TokenService::sign(std::string_view signingInput) const {
    std::string secret;
    {
        std::lock_guard lock(secretMutex_);
        secret = secret_;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(),
         mac.data(), &length);
    return std::string(reinterpret_cast<const char*>(mac.data()), length);
}

std::string TokenService::issue(std::int64_t userId, const std::string& email,
                                const std::string& role) const {
    const std::int64_t now = nowSeconds();
    const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const nlohmann::json payload = {{"sub", std::to_string(userId)},
                                    {"email", email},
                                    {"role", role},
                                    {"iat", now},
                                    {"exp", now + lifetimeSeconds_.load()},
                                    // Two logins in one second get distinct tokens: signing out
                                    // of one leaves the other.
                                    {"jti", base64UrlEncode(randomSecret().substr(0, 12))}};
    const std::string signingInput =
        base64UrlEncode(header.dump()) + "." + base64UrlEncode(payload.dump());
    return signingInput + "." + base64UrlEncode(sign(signingInput));
}

std::optional<TokenClaims> TokenService::verify(std::string_view token) const {
    const auto firstDot = token.find('.');
    if (firstDot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto secondDot = token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != token.npos) {
        return std::nullopt;
    }
    const std::string_view signingInput = token.substr(0, secondDot);
    const auto signature = base64UrlDecode(token.substr(secondDot + 1));
    if (!signature) {
        return std::nullopt;
    }
    const std::string expected = sign(signingInput);
    if (signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }

    const auto headerText = base64UrlDecode(token.substr(0, firstDot));
    const auto payloadText = base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!headerText || !payloadText) {
        return std::nullopt;
    }
    const auto header = nlohmann::json::parse(*headerText, nullptr, false);
    const auto payload = nlohmann::json::parse(*payloadText, nullptr, false);
    if (!header.is_object() || !payload.is_object()) {
        return std::nullopt;
    }
    const auto alg = header.find("alg");
    if (alg == header.end() || !alg->is_string() || alg->get<std::string>() != "HS256") {
        return std::nullopt;
    }

    const auto sub = payload.find("sub");
    const auto exp = payload.find("exp");
    if (sub == payload.end() || !sub->is_string() || exp == payload.end() ||
        !exp->is_number_integer()) {
        return std::nullopt;
    }
    TokenClaims claims;
    try {
        std::size_t used = 0;
        claims.userId = std::stoll(sub->get<std::string>(), &used);
        if (used != sub->get<std::string>().size()) {
            return std::nullopt;
        }
        claims.expiresAt = exp->get<std::int64_t>();
        claims.issuedAt = payload.value("iat", std::int64_t{0});
        claims.email = payload.value("email", std::string());
        claims.role = payload.value("role", std::string());
        claims.id = payload.value("jti", std::string(token.substr(secondDot + 1)));
    } catch (const std::exception&) {
        // A claim of the wrong type or a user id that is not a number.
        return std::nullopt;
    }
    if (nowSeconds() >= claims.expiresAt) {
        return std::nullopt;
    }
    std::lock_guard lock(revokedMutex_);
    if (revoked_.contains(claims.id)) {
        return std::nullopt;
    }
    return claims;
}

}  // namespace jardin::server
