/*
 * Adds kindergartens, courses, families and children on top of the basic demo data, by way of
 * insertUser() and insertChild(). Rows go in from parent to child, because each insert needs the
 * id of the row before it: kindergarten, teacher, course, family, child. The first function opens
 * no transaction of its own, while the second wraps its whole batch in one.
 */
#include "SeedCourses.h"

#include <string>

#include "Accounts.h"
#include "Database.h"
#include "DemoData.h"
#include "PasswordHasher.h"
#include "SeedProfiles.h"
#include "SeedRows.h"

namespace jardin::server {

void seedOtherKindergarten(Database& db) {
    auto kindergarten = db.prepare(
        "INSERT INTO kindergartens (name, address, phone, email) VALUES (?1, ?2, ?3, ?4)");
    kindergarten.bind(1, "Jardín Las Encinas")
        .bind(2, "Calle Las Encinas 77, Maipú")
        .bind(3, "+56 2 2999 1111")
        .bind(4, "contacto@encinas.demo");
    kindergarten.run();
    // Read before insertUser() adds a row of its own, after which the last insert id would be the
    // teacher's.
    const std::int64_t kindergartenId = db.lastInsertId();
    const PasswordHash password = hashPassword(kDemoPassword);
    const std::int64_t teacherId = insertUser(db, kindergartenId, "maestra.rosa@encinas.demo",
                                              "Rosa", "Vidal", kRoleTeacher, password);
    auto course =
        db.prepare("INSERT INTO courses (kindergarten_id, name, teacher_id) VALUES (?1, ?2, ?3)");
    course.bind(1, kindergartenId).bind(2, "Sala Azul").bind(3, teacherId);
    course.run();
    const std::int64_t courseId = db.lastInsertId();
    const std::int64_t familyId = insertUser(db, kindergartenId, "familia.soto@encinas.demo",
                                             "Paula", "Soto", kRoleParent, password);
    insertChild(db, familyId, courseId, "Lucas", "Soto", "2020-11-02");
}

void seedExtraChildren(Database& db, int count) {
    Transaction transaction(db);
    auto first = db.prepare(
        "SELECT c.id, c.kindergarten_id FROM courses c JOIN kindergartens k ON k.id = "
        "c.kindergarten_id WHERE k.name = ?1 ORDER BY c.id LIMIT 1");
    first.bind(1, kDemoKindergartenName);
    // Without the demo kindergarten or a course in it there is nowhere to put the children, so
    // this leaves before anything is written.
    if (!first.step())
        return;
    const std::int64_t courseId = first.columnInt(0);
    const std::int64_t kindergartenId = first.columnInt(1);
    // One hash for all: hashing is slow on purpose.
    const PasswordHash password = hashPassword(kDemoPassword);
    // Numbering starts at 1 on each call, so a second call builds the same e-mails again. A count
    // of 0 or less adds nothing.
    for (int i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        const std::int64_t familyId =
            insertUser(db, kindergartenId, "familia.extra" + number + "@jardin.demo", "Familia",
                       "Extra " + number, kRoleParent, password);
        insertChild(db, familyId, courseId, "niño " + number, "extra", "2020-01-01");
    }
    transaction.commit();
}

}  // namespace jardin::server
