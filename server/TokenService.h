#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace jardin::server {

struct TokenClaims {
    std::int64_t userId = 0;
    std::string email;
    std::string role;
    std::int64_t issuedAt = 0;   // seconds since the Unix epoch
    std::int64_t expiresAt = 0;  // seconds since the Unix epoch
};

// Bearer tokens in JWT form (header.payload.signature, base64url, HS256). The payload carries
// "sub" (user id as text), "email", "role", "iat", "exp" and "jti" (random, one per token).
class TokenService {
  public:
    TokenService(std::string secret, int lifetimeSeconds);

    std::string issue(std::int64_t userId, const std::string& email, const std::string& role) const;
    // The claims of a well-formed, correctly signed and unexpired token; nothing otherwise.
    std::optional<TokenClaims> verify(std::string_view token) const;

    // Tokens issued from now on live this long; those issued before keep their expiry.
    void setLifetime(int seconds) { lifetimeSeconds_ = seconds; }
    // Every token issued so far stops being valid (a new signing secret); later ones are valid.
    void revokeAll();
    // This one token stops being valid (the user signed out); it is remembered until it expires.
    void revoke(std::string_view token, std::int64_t expiresAt) const;

    // A fresh random secret, used when none is configured.
    static std::string randomSecret();

  private:
    std::string sign(std::string_view signingInput) const;

    mutable std::mutex secretMutex_;
    std::string secret_;
    std::atomic<int> lifetimeSeconds_;
    mutable std::mutex revokedMutex_;
    mutable std::map<std::string, std::int64_t, std::less<>> revoked_;  // token → its expiry
};

std::string base64UrlEncode(std::string_view bytes);
std::optional<std::string> base64UrlDecode(std::string_view text);

}  // namespace jardin::server
