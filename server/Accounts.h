#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PasswordHasher.h"

namespace jardin::server {

class Database;

struct UserRecord {
    std::int64_t id = 0;
    std::int64_t kindergartenId = 0;
    std::string email;
    std::string name;
    std::string surname;
    std::string role;
    PasswordHash password;
};

// E-mail addresses are compared without surrounding blanks and without regard to letter case.
std::string normalizeEmail(std::string_view email);

std::optional<UserRecord> findUserByEmail(Database& db, std::string_view email);
std::optional<UserRecord> findUserById(Database& db, std::int64_t id);

// Push registration tokens of a user (most recent first). A user keeps the kPushTokensPerUser most
// recent ones; storing one more drops the oldest.
constexpr std::size_t kPushTokensPerUser = 10;
constexpr std::size_t kMaxPushTokenLength = 4096;
void storePushToken(Database& db, std::int64_t userId, const std::string& token);
std::vector<std::string> pushTokensOf(Database& db, std::int64_t userId);

}  // namespace jardin::server
