/*
 * Looks up user records and keeps the push tokens registered for each user. Both user lookups
 * share one column list and one row reader; the e-mail lookup normalizes its argument first, so it
 * finds only addresses stored in normalized form. Each function that touches the database takes
 * its lock before preparing a statement and holds it until it returns.
 */
#include "Accounts.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "Database.h"

namespace jardin::server {

namespace {

// readUser takes these columns by position, so a change of order here must be made there too. The
// trailing space separates the WHERE clause that the lookups append.
constexpr const char* kUserColumns =
    "SELECT id, kindergarten_id, email, name, surname, role, password_salt, password_hash, "
    "password_iterations FROM users ";

UserRecord readUser(const Statement& row) {
    UserRecord user;
    user.id = row.columnInt(0);
    user.kindergartenId = row.columnInt(1);
    user.email = row.columnText(2);
    user.name = row.columnText(3);
    user.surname = row.columnText(4);
    user.role = row.columnText(5);
    user.password.salt = row.columnBlob(6);
    user.password.hash = row.columnBlob(7);
    user.password.iterations = static_cast<int>(row.columnInt(8));
    return user;
}

}  // namespace

std::string normalizeEmail(std::string_view email) {
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!email.empty() && isBlank(static_cast<unsigned char>(email.front()))) {
        email.remove_prefix(1);
    }
    while (!email.empty() && isBlank(static_cast<unsigned char>(email.back()))) {
        email.remove_suffix(1);
    }
    std::string result(email);
    // Works byte by byte; the unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::optional<UserRecord> findUserByEmail(Database& db, std::string_view email) {
    auto lock = db.lock();
    auto query = db.prepare(std::string(kUserColumns) + "WHERE email = ?1");
    query.bind(1, normalizeEmail(email));
    if (!query.step()) {
        return std::nullopt;
    }
    return readUser(query);
}

std::optional<UserRecord> findUserById(Database& db, std::int64_t id) {
    auto lock = db.lock();
    auto query = db.prepare(std::string(kUserColumns) + "WHERE id = ?1");
    query.bind(1, id);
    if (!query.step()) {
        return std::nullopt;
    }
    return readUser(query);
}

void storePushToken(Database& db, std::int64_t userId, const std::string& token) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    auto lock = db.lock();
    // A token registered again only gets a new time, which makes it the most recent without adding
    // a second row.
    auto upsert = db.prepare(
        "INSERT INTO push_tokens (user_id, token, updated_at) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (user_id, token) DO UPDATE SET updated_at = excluded.updated_at");
    upsert.bind(1, userId).bind(2, token).bind(3, static_cast<std::int64_t>(now));
    upsert.run();
    // Runs after the upsert so that the new token counts towards the limit: with 10 tokens stored,
    // an eleventh pushes out the one with the oldest time. The rowid decides between equal
    // milliseconds.
    auto trim = db.prepare(
        "DELETE FROM push_tokens WHERE user_id = ?1 AND rowid NOT IN (SELECT rowid FROM "
        "push_tokens WHERE user_id = ?1 ORDER BY updated_at DESC, rowid DESC LIMIT ?2)");
    trim.bind(1, userId).bind(2, static_cast<std::int64_t>(kPushTokensPerUser));
    trim.run();
}

std::vector<std::string> pushTokensOf(Database& db, std::int64_t userId) {
    auto lock = db.lock();
    auto query = db.prepare(
        "SELECT token FROM push_tokens WHERE user_id = ?1 ORDER BY updated_at DESC, rowid DESC");
    query.bind(1, userId);
    std::vector<std::string> tokens;
    while (query.step()) {
        tokens.push_back(query.columnText(0));
    }
    return tokens;
}

}  // namespace jardin::server
