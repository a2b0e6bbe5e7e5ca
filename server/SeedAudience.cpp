/*
 * Adds two families that share a display name, then creates named receiver groups and links users
 * to them. It takes no ids from its caller: the kindergarten and the courses are looked up by name
 * and the members by e-mail, so those rows must already exist. The namesake families are inserted
 * before the groups because two of the groups list them as members.
 */
#include "SeedAudience.h"

#include <string>
#include <vector>

#include "Accounts.h"
#include "Database.h"
#include "DemoData.h"
#include "PasswordHasher.h"
#include "SeedRows.h"

namespace jardin::server {

namespace {

struct NamesakeFamily {
    const char* email;
    const char* childName;
    const char* birthdate;
    const char* course;
};

// Two families with the same display name: only their children tell them apart.
constexpr NamesakeFamily kNamesakes[] = {
    {"familia.rojas@jardin.demo", "Tomás", "2020-04-11", "Sala Amarilla"},
    {"familia.rojas.verde@jardin.demo", "Emilia", "2021-07-30", "Sala Verde"},
};
constexpr const char* kNamesakeName = "Andrea";
constexpr const char* kNamesakeSurname = "Rojas";

// Members are e-mails, resolved to user ids only when the group is stored.
struct DemoGroup {
    const char* name;
    std::vector<const char*> members;
};

// Runs a query with one text parameter and returns the first column of its first row, or 0 when
// nothing matches. Callers use the result without checking it, so the named row has to be seeded
// first.
std::int64_t idOf(Database& db, const char* sql, const std::string& key) {
    auto select = db.prepare(sql);
    select.bind(1, key);
    return select.step() ? select.columnInt(0) : 0;
}

// Both parents get the same name, surname and role; the e-mail, the child and the course differ.
// The child takes the shared surname.
void addNamesakeFamilies(Database& db, std::int64_t kindergartenId) {
    for (const auto& family : kNamesakes) {
        const std::int64_t parentId =
            insertUser(db, kindergartenId, family.email, kNamesakeName, kNamesakeSurname,
                       kRoleParent, hashPassword(kDemoPassword));
        insertChild(db, parentId, idOf(db, "SELECT id FROM courses WHERE name = ?1", family.course),
                    family.childName, kNamesakeSurname, family.birthdate);
    }
}

}  // namespace

// Can be run again on an existing database, since both tables are created only if absent. The
// composite key allows a user once per group but in several groups, as the teacher is in the
// seeded data.
void createAudienceSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS receiver_groups (
  id INTEGER PRIMARY KEY,
  kindergarten_id INTEGER NOT NULL REFERENCES kindergartens(id),
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS receiver_group_members (
  group_id INTEGER NOT NULL REFERENCES receiver_groups(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (group_id, user_id)
);
)sql");
}

void seedAudience(Database& db) {
    createAudienceSchema(db);
    const std::int64_t kindergartenId =
        idOf(db, "SELECT id FROM kindergartens WHERE name = ?1", kDemoKindergartenName);
    addNamesakeFamilies(db, kindergartenId);

    const DemoGroup groups[] = {
        {"Centro de padres", {"familia.gomez@jardin.demo", "familia.rojas@jardin.demo"}},
        {"Equipo docente", {"maestra.ana@jardin.demo", "director.luis@jardin.demo"}},
        {"Taller de música",
         {"familia.perez@jardin.demo", "familia.rojas.verde@jardin.demo",
          "maestra.ana@jardin.demo"}},
    };
    auto insertGroup =
        db.prepare("INSERT INTO receiver_groups (kindergarten_id, name) VALUES (?1, ?2)");
    auto insertMember =
        db.prepare("INSERT INTO receiver_group_members (group_id, user_id) VALUES (?1, ?2)");
    for (const auto& group : groups) {
        insertGroup.reset();
        insertGroup.bind(1, kindergartenId).bind(2, group.name);
        insertGroup.run();
        // Read before the members are inserted, because those inserts would change the last
        // inserted id.
        const std::int64_t groupId = db.lastInsertId();
        for (const char* email : group.members) {
            // An e-mail without an account is skipped; the group and its other members are still
            // stored.
            const auto user = findUserByEmail(db, email);
            if (!user)
                continue;
            insertMember.reset();
            insertMember.bind(1, groupId).bind(2, user->id);
            insertMember.run();
        }
    }
}

}  // namespace jardin::server
