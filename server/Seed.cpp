/*
 * Fills a database without users with one demo kindergarten inside a single transaction: accounts,
 * courses and children first, then the content that refers to them. The ids handed out by the
 * early inserts are kept in maps keyed by e-mail and by course name, and later steps find their
 * rows through these maps or by querying the database again. The order of the steps therefore
 * matters, and nothing is committed before the last of them has run.
 */
#include "Seed.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "Accounts.h"
#include "Database.h"
#include "DemoData.h"
#include "PasswordHasher.h"
#include "SeedAudience.h"
#include "SeedCalendar.h"
#include "SeedContent.h"
#include "SeedConversations.h"
#include "SeedCourses.h"
#include "SeedGallery.h"
#include "SeedNotifications.h"
#include "SeedPosts.h"
#include "SeedProfiles.h"
#include "SeedRows.h"

namespace jardin::server {

bool seedIfEmpty(Database& db) {
    Transaction transaction(db);
    {
        // The inner block ends the life of the counting statement before the first insert. A count
        // above zero returns before anything is written.
        auto count = db.prepare("SELECT COUNT(*) FROM users");
        if (count.step() && count.columnInt(0) > 0) {
            return false;
        }
    }
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();

    auto kindergarten = db.prepare(
        "INSERT INTO kindergartens (name, address, phone, email) VALUES (?1, ?2, ?3, ?4)");
    kindergarten.bind(1, kDemoKindergartenName)
        .bind(2, "Av. Los Aromos 1234, Santiago")
        .bind(3, "+56 2 2345 6789")
        .bind(4, "contacto@jardin.demo");
    kindergarten.run();
    const std::int64_t kindergartenId = db.lastInsertId();

    // Must be filled before the courses and children: courses look up their teacher here, and
    // children their parent.
    std::map<std::string, std::int64_t> userIds;
    for (const auto& account : demoAccounts()) {
        userIds[account.email] =
            insertUser(db, kindergartenId, account.email, account.name, account.surname,
                       account.role, hashPassword(kDemoPassword));
    }

    std::map<std::string, std::int64_t> courseIds;
    auto insertCourse =
        db.prepare("INSERT INTO courses (kindergarten_id, name, teacher_id) VALUES (?1, ?2, ?3)");
    for (const auto& course : demoCourses()) {
        insertCourse.reset();
        insertCourse.bind(1, kindergartenId).bind(2, course.name);
        // A teacher e-mail without an account still yields a course, with a null teacher.
        if (const auto teacher = userIds.find(course.teacherEmail); teacher != userIds.end()) {
            insertCourse.bind(3, teacher->second);
        } else {
            insertCourse.bindNull(3);
        }
        insertCourse.run();
        courseIds[course.name] = db.lastInsertId();
    }

    for (const auto& account : demoAccounts()) {
        for (const auto& child : account.children) {
            // Likewise, an unknown course name leaves the child without a course instead of
            // failing.
            const auto course = courseIds.find(child.course);
            insertChild(db, userIds.at(account.email),
                        course != courseIds.end() ? std::optional(course->second) : std::nullopt,
                        child.name, child.surname, child.birthdate);
        }
    }

    seedGallery(db, userIds, static_cast<std::int64_t>(now));
    seedPosts(db);
    seedNotifications(db);
    seedCalendar(db, kindergartenId, courseIds, static_cast<std::int64_t>(now));
    // Built from demoAccounts() alone, so the families that seedAudience adds afterwards get no
    // favourites catalog.
    std::map<std::string, std::int64_t> familyIds;
    for (const auto& account : demoAccounts()) {
        if (account.role == kRoleParent)
            familyIds[account.email] = userIds.at(account.email);
    }
    seedContent(db, familyIds);
    seedProfiles(db, userIds);
    // Has to come before seedConversations, which looks up by e-mail the families created here and
    // skips a conversation whose family it cannot find.
    seedAudience(db);
    seedConversations(db, static_cast<std::int64_t>(now));
    seedOtherKindergarten(db);
    transaction.commit();
    return true;
}

}  // namespace jardin::server
