/*
 * Adds single user and child rows for the seeds. insertUser() returns the new id, which callers
 * then pass to insertChild() as the parent.
 */
#include "SeedRows.h"

#include <chrono>

#include "Accounts.h"
#include "Database.h"

namespace jardin::server {

// The caller supplies a finished hash, so one costly hashing can serve many users, who then share
// salt and hash as well as the password.
std::int64_t insertUser(Database& db, std::int64_t kindergartenId, const std::string& email,
                        const std::string& name, const std::string& surname,
                        const std::string& role, const PasswordHash& password) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    auto insert = db.prepare(
        "INSERT INTO users (kindergarten_id, email, name, surname, role, password_salt, "
        "password_hash, password_iterations, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // Salt and hash are raw bytes and so are bound as blobs. The iteration count is stored with
    // them, as checking a password needs the same count again.
    insert.bind(1, kindergartenId)
        .bind(2, normalizeEmail(email))
        .bind(3, name)
        .bind(4, surname)
        .bind(5, role)
        .bindBlob(6, password.salt)
        .bindBlob(7, password.hash)
        .bind(8, password.iterations)
        .bind(9, static_cast<std::int64_t>(now));
    insert.run();
    return db.lastInsertId();
}

void insertChild(Database& db, std::int64_t parentId, std::optional<std::int64_t> courseId,
                 const std::string& name, const std::string& surname,
                 const std::string& birthdate) {
    auto insert = db.prepare(
        "INSERT INTO children (parent_id, course_id, name, surname, birthdate) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, parentId);
    // No course is stored as null and not as 0, which would read as the id of a course.
    if (courseId)
        insert.bind(2, *courseId);
    else
        insert.bindNull(2);
    insert.bind(3, name).bind(4, surname).bind(5, birthdate);
    insert.run();
}

}  // namespace jardin::server
