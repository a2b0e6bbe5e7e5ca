/*
 * Completes the demo accounts with contact details, health data and pictures. The data is split:
 * phone and address go to the users table, allergies and medicines to the children table, and the
 * rest to the two profile tables made here. seedProfiles() therefore updates rows that must
 * already exist and inserts one profile row beside each. Parents are matched by e-mail through the
 * caller's map, children by parent and given name.
 */
#include "SeedProfiles.h"

#include <vector>

#include "Database.h"

namespace jardin::server {

namespace {

struct DemoParentProfile {
    std::string email, phone, address, picture;
};

// The entries in demoChildren() fill these fields by position and all are strings, so the compiler
// would not notice a swap. Changing the order here means changing each entry there too.
struct DemoChildProfile {
    std::string email, name;  // the child is found by its parent and given name
    std::string rut, diagnosis, allergies, medicines, schoolInsurance, observations, pickup;
    std::string fatherName, motherName, guardian, picture;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<DemoParentProfile>& demoParents() {
    static const std::vector<DemoParentProfile> parents = {
        {"familia.gomez@jardin.demo", "+56 9 8765 4321", "Pasaje Los Olmos 456, Ñuñoa",
         "portrait-04.jpg"},
        {"familia.perez@jardin.demo", "+56 9 5555 0102", "Av. Grecia 2020, Peñalolén",
         "portrait-05.jpg"},
    };
    return parents;
}

const std::vector<DemoChildProfile>& demoChildren() {
    static const std::vector<DemoChildProfile> children = {
        {"familia.gomez@jardin.demo", "Sofía", "24.567.890-3", "Sin diagnóstico", "Maní", "Ninguno",
         "Seguro escolar estatal", "Le gusta dibujar y cantar.",
         "Carolina Gómez (madre) o Pedro Gómez (padre)", "Pedro Gómez", "Carolina Gómez",
         "Rosa Muñoz (abuela)", "portrait-01.jpg"},
        {"familia.gomez@jardin.demo", "Mateo", "25.123.456-7", "Asma leve", "Ninguna",
         "Salbutamol en caso de crisis", "Seguro escolar estatal", "Necesita siesta larga.",
         "Carolina Gómez (madre)", "Pedro Gómez", "Carolina Gómez", "Rosa Muñoz (abuela)",
         "portrait-02.jpg"},
        {"familia.perez@jardin.demo", "Valentina", "24.998.112-K", "Sin diagnóstico", "Lactosa",
         "Ninguno", "Clínica Alemana – seguro complementario", "Usa lentes para leer.",
         "Jorge Pérez (padre) o Marta Rojas (madre)", "Jorge Pérez", "Marta Rojas",
         "Marta Rojas (madre)", "portrait-03.jpg"},
    };
    return children;
}

}  // namespace

// The owner's id is itself the primary key, which allows at most one profile per user and one per
// child. Text columns default to an empty string, so readers need not deal with null.
void createProfileSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS parent_profiles (
    user_id         INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    picture_name    TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS child_profiles (
    child_id         INTEGER PRIMARY KEY REFERENCES children(id) ON DELETE CASCADE,
    rut              TEXT NOT NULL DEFAULT '',
    diagnosis        TEXT NOT NULL DEFAULT '',
    school_insurance TEXT NOT NULL DEFAULT '',
    observations     TEXT NOT NULL DEFAULT '',
    pickup           TEXT NOT NULL DEFAULT '',
    father_name      TEXT NOT NULL DEFAULT '',
    mother_name      TEXT NOT NULL DEFAULT '',
    guardian         TEXT NOT NULL DEFAULT '',
    picture_name     TEXT NOT NULL DEFAULT ''
);
)sql");
}

// Meant to run once per database: the updates could be repeated, but a second profile row for the
// same user or child breaks the primary key. It opens no transaction itself.
void seedProfiles(Database& db, const std::map<std::string, std::int64_t>& userIds) {
    createProfileSchema(db);
    auto updateUser = db.prepare("UPDATE users SET phone = ?1, address = ?2 WHERE id = ?3");
    auto insertParent =
        db.prepare("INSERT INTO parent_profiles (user_id, picture_name) VALUES (?1, ?2)");
    for (const DemoParentProfile& parent : demoParents()) {
        const auto user = userIds.find(parent.email);
        // Parents missing from the map are passed over, and the child loop below does the same for
        // their children.
        if (user == userIds.end())
            continue;
        updateUser.reset();
        updateUser.bind(1, parent.phone).bind(2, parent.address).bind(3, user->second);
        updateUser.run();
        insertParent.reset();
        insertParent.bind(1, user->second).bind(2, parent.picture);
        insertParent.run();
    }

    // The given name is enough only together with the parent's id, as in Sofía and Mateo, who
    // share a parent. The name must match the stored one exactly, accents included.
    auto findChild = db.prepare("SELECT id FROM children WHERE parent_id = ?1 AND name = ?2");
    auto updateChild =
        db.prepare("UPDATE children SET allergies = ?1, medicines = ?2 WHERE id = ?3");
    // This is a prepared statement for the profile row, not the function of the same name in
    // SeedRows.cpp, which adds the child itself.
    auto insertChild = db.prepare(
        "INSERT INTO child_profiles (child_id, rut, diagnosis, school_insurance, observations, "
        "pickup, father_name, mother_name, guardian, picture_name) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const DemoChildProfile& child : demoChildren()) {
        const auto user = userIds.find(child.email);
        if (user == userIds.end())
            continue;
        findChild.reset();
        findChild.bind(1, user->second).bind(2, child.name);
        // No row means the child was not seeded, so there is no id to attach a profile to.
        if (!findChild.step())
            continue;
        // Copied out of the result row now, because findChild is reset for the next child.
        const std::int64_t childId = findChild.columnInt(0);
        updateChild.reset();
        updateChild.bind(1, child.allergies).bind(2, child.medicines).bind(3, childId);
        updateChild.run();
        insertChild.reset();
        // The numbers follow the column list of the statement above, not the field order of the
        // struct: allergies and medicines are absent here because updateChild has already stored
        // them.
        insertChild.bind(1, childId)
            .bind(2, child.rut)
            .bind(3, child.diagnosis)
            .bind(4, child.schoolInsurance)
            .bind(5, child.observations)
            .bind(6, child.pickup)
            .bind(7, child.fatherName)
            .bind(8, child.motherName)
            .bind(9, child.guardian)
            .bind(10, child.picture);
        insertChild.run();
    }
}

}  // namespace jardin::server
