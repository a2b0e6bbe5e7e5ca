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
    // What tells this token from every other: its "jti", or its signature when it has none.
    std::string id;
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
    // This one token (claims of verify()) stops being valid, the user signed out; its id is
    // remembered until it expires.
    void revoke(const TokenClaims& claims) const;
    // Sign-outs remembered now, expired ones included until they are next dropped.
    std::size_t revokedCount() const;

    // A fresh random secret, used when none is configured.
    static std::string randomSecret();

  private:
    std::string sign(std::string_view signingInput) const;

    mutable std::mutex secretMutex_;
    std::string secret_;
    std::atomic<int> lifetimeSeconds_;
    mutable std::mutex revokedMutex_;
    // Token id → its expiry. Only ids are kept, a sixth of a token: a steady stream of sign-outs
    // is remembered for a whole token lifetime. Expired ids are dropped whenever the map has
    // doubled since the last time, so that a sign-out costs no walk over all of them.
    mutable std::map<std::string, std::int64_t, std::less<>> revoked_;
    mutable std::size_t pruneAtSize_ = 64;
};

std::string base64UrlEncode(std::string_view bytes);
std::optional<std::string> base64UrlDecode(std::string_view text);

}  // namespace jardin::server
