#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace jardin::server {

class Database;

// What the family profile shows beyond the accounts: the parents' phone, address and picture,
// and each child's record (identity number, health, pick-up arrangements, picture). Pictures are
// names of the demo media folder.
void createProfileSchema(Database& db);

// Fills the profiles of the demo families. `userIds` maps e-mail to user id.
void seedProfiles(Database& db, const std::map<std::string, std::int64_t>& userIds);

}  // namespace jardin::server
