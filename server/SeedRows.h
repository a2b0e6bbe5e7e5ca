#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "PasswordHasher.h"

namespace jardin::server {

class Database;

// The rows the demo seeds add more than once. Seeding runs in the caller's transaction, before
// the server serves, so these take no lock.

// A user of a kindergarten, created now; its id. The e-mail is stored normalised, as sign-in
// looks it up.
std::int64_t insertUser(Database& db, std::int64_t kindergartenId, const std::string& email,
                        const std::string& name, const std::string& surname,
                        const std::string& role, const PasswordHash& password);

// A child of a family, in a course or in none.
void insertChild(Database& db, std::int64_t parentId, std::optional<std::int64_t> courseId,
                 const std::string& name, const std::string& surname, const std::string& birthdate);

}  // namespace jardin::server
