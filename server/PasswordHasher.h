#pragma once

#include <string_view>
#include <vector>

namespace jardin::server {

// PBKDF2-HMAC-SHA256 with a random salt per user.
struct PasswordHash {
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
    int iterations = 0;
};

inline constexpr int kPasswordIterations = 100000;

PasswordHash hashPassword(std::string_view password, int iterations = kPasswordIterations);
// Constant-time comparison of the derived key with the stored one.
bool verifyPassword(std::string_view password, const PasswordHash& stored);

}  // namespace jardin::server
