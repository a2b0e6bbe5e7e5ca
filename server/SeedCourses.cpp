#include "SeedCourses.h"

#include <chrono>
#include <string>

#include "Accounts.h"
#include "Database.h"
#include "DemoData.h"
#include "PasswordHasher.h"
#include "SeedProfiles.h"

namespace jardin::server {

namespace {

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t addUser(Database& db, std::int64_t kindergartenId, const std::string& email,
                     const std::string& name, const std::string& surname, const char* role,
                     const PasswordHash& password) {
    auto insert = db.prepare(
        "INSERT INTO users (kindergarten_id, email, name, surname, role, password_salt, "
        "password_hash, password_iterations, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.bind(1, kindergartenId)
        .bind(2, email)
        .bind(3, name)
        .bind(4, surname)
        .bind(5, role)
        .bindBlob(6, password.salt)
        .bindBlob(7, password.hash)
        .bind(8, password.iterations)
        .bind(9, nowSeconds());
    insert.run();
    return db.lastInsertId();
}

void addChild(Database& db, std::int64_t parentId, std::int64_t courseId, const std::string& name,
              const std::string& surname, const std::string& birthdate) {
    auto insert = db.prepare(
        "INSERT INTO children (parent_id, course_id, name, surname, birthdate) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, parentId).bind(2, courseId).bind(3, name).bind(4, surname).bind(5, birthdate);
    insert.run();
}

}  // namespace

void seedOtherKindergarten(Database& db) {
    auto kindergarten = db.prepare(
        "INSERT INTO kindergartens (name, address, phone, email) VALUES (?1, ?2, ?3, ?4)");
    kindergarten.bind(1, "Jardín Las Encinas")
        .bind(2, "Calle Las Encinas 77, Maipú")
        .bind(3, "+56 2 2999 1111")
        .bind(4, "contacto@encinas.demo");
    kindergarten.run();
    const std::int64_t kindergartenId = db.lastInsertId();
    const PasswordHash password = hashPassword(kDemoPassword);
    const std::int64_t teacherId = addUser(db, kindergartenId, "maestra.rosa@encinas.demo", "Rosa",
                                           "Vidal", kRoleTeacher, password);
    auto course =
        db.prepare("INSERT INTO courses (kindergarten_id, name, teacher_id) VALUES (?1, ?2, ?3)");
    course.bind(1, kindergartenId).bind(2, "Sala Azul").bind(3, teacherId);
    course.run();
    const std::int64_t courseId = db.lastInsertId();
    const std::int64_t familyId = addUser(db, kindergartenId, "familia.soto@encinas.demo", "Paula",
                                          "Soto", kRoleParent, password);
    addChild(db, familyId, courseId, "Lucas", "Soto", "2020-11-02");
}

void seedExtraChildren(Database& db, int count) {
    Transaction transaction(db);
    auto first = db.prepare(
        "SELECT c.id, c.kindergarten_id FROM courses c JOIN kindergartens k ON k.id = "
        "c.kindergarten_id WHERE k.name = ?1 ORDER BY c.id LIMIT 1");
    first.bind(1, kDemoKindergartenName);
    if (!first.step())
        return;
    const std::int64_t courseId = first.columnInt(0);
    const std::int64_t kindergartenId = first.columnInt(1);
    // One hash for all: hashing is slow on purpose.
    const PasswordHash password = hashPassword(kDemoPassword);
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        const std::int64_t familyId =
            addUser(db, kindergartenId, "familia.extra" + number + "@jardin.demo", "Familia",
                    "Extra " + number, kRoleParent, password);
        addChild(db, familyId, courseId, "niño " + number, "extra", "2020-01-01");
    }
    transaction.commit();
}

}  // namespace jardin::server
