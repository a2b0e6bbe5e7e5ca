#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jardin::server {

class Database;

// One user that an authored item reaches.
struct Addressee {
    std::int64_t id = 0;
    std::string name;  // "Name Surname"
    std::string role;
};

// The users the receivers JSON of an authoring form names:
// {"Recievers":[{"GroupName":"..","UserId":".."}]}. An entry with a "UserId" names that user, one
// with a "GroupName" every member of the kindergarten's group of that name. Users of another
// kindergarten and unknown names are left out; each user comes once, in order of first mention.
// Nothing when the text is not such a JSON document.
std::optional<std::vector<Addressee>> addresseesOf(Database& db, std::int64_t kindergartenId,
                                                   const std::string& receiversJson);

}  // namespace jardin::server
