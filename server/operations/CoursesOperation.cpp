// getAllCourses and putInfoChild: the courses of the staff member's kindergarten with their
// children, and the care data staff keep of a child. Staff only: a family's token gets 403 with
// an envelope error.
//
// getAllCourses: GET /api/courses, no body, no parameters. Answer data (CoursesData):
// {"courses":[{"grade","name","students":[ProfileStudent, see StudentRecord.h]}]}, courses and
// children in the order they were registered.
//
// putInfoChild: PUT /api/child, JSON body (StudentSave) with exactly the keys "Id", "Name",
// "Surname", "Birdthdate" (yyyy-MM-dd), "Rut", "Allergies", "Medecines", "Diagnosis",
// "SchoolInsurance", "Observations", "AuthorizedGuardian", "CourseId", "JardinId", "Retiro"; all
// required, numbers for the three ids, texts otherwise. The child must be of the caller's
// kindergarten (403 otherwise). Stored: allergies, medicines, diagnosis, school insurance,
// observations and pick-up arrangements; the name, identity number, birth date and course stay
// as registered. Answer data: true.

#include <httplib.h>

#include <chrono>
#include <string>

#include "../Database.h"
#include "../SeedProfiles.h"
#include "BuiltinOperations.h"
#include "Operation.h"
#include "StudentRecord.h"

namespace jardin::server {

namespace {

constexpr const char* kCoursesType = "CoursesData";
constexpr const char* kSaveType = "bool";

OperationResult listCourses(OperationContext& context) {
    auto lock = context.db.lock();
    auto courses =
        context.db.prepare("SELECT id, name FROM courses WHERE kindergarten_id = ?1 ORDER BY id");
    courses.bind(1, context.user->kindergartenId);
    Json list = Json::array();
    while (courses.step()) {
        list.push_back(Json{
            {"grade", kCourseGrade},
            {"name", courses.columnText(1)},
            {"students", childrenOfCourse(context.db, context.mediaBase, courses.columnInt(0))}});
    }
    return dataResult(kCoursesType, Json{{"courses", std::move(list)}});
}

// A real calendar day written yyyy-MM-dd.
bool isIsoDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const int year = std::stoi(text.substr(0, 4));
    const unsigned month = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
    const unsigned day = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month),
                                       std::chrono::day(day))
        .ok();
}

OperationResult saveChild(OperationContext& context) {
    const Arguments& args = context.args;
    if (!isIsoDate(args.text("Birdthdate")))
        return badRequest(kSaveType, "Birdthdate debe ser una fecha aaaa-MM-dd");

    auto lock = context.db.lock();
    createProfileSchema(context.db);
    auto child = context.db.prepare(
        "SELECT c.id FROM children c JOIN users u ON u.id = c.parent_id "
        "WHERE c.id = ?1 AND u.kindergarten_id = ?2");
    child.bind(1, args.number("Id")).bind(2, context.user->kindergartenId);
    if (!child.step()) {
        OperationResult result = badRequest(kSaveType, "El niño o niña no es de su jardín");
        result.status = 403;
        result.errors.front().id = 403;
        return result;
    }
    const std::int64_t childId = child.columnInt(0);

    Transaction transaction(context.db);
    auto health =
        context.db.prepare("UPDATE children SET allergies = ?1, medicines = ?2 WHERE id = ?3");
    health.bind(1, args.text("Allergies")).bind(2, args.text("Medecines")).bind(3, childId);
    health.run();
    auto profile = context.db.prepare(R"sql(
INSERT INTO child_profiles (child_id, diagnosis, school_insurance, observations, pickup)
VALUES (?1, ?2, ?3, ?4, ?5)
ON CONFLICT (child_id) DO UPDATE SET diagnosis = excluded.diagnosis,
    school_insurance = excluded.school_insurance, observations = excluded.observations,
    pickup = excluded.pickup)sql");
    profile.bind(1, childId)
        .bind(2, args.text("Diagnosis"))
        .bind(3, args.text("SchoolInsurance"))
        .bind(4, args.text("Observations"))
        .bind(5, args.text("Retiro"));
    profile.run();
    transaction.commit();
    return dataResult(kSaveType, true);
}

}  // namespace

void registerCoursesOperations(OperationRegistry& registry) {
    registry.add(
        "getAllCourses",
        OperationDeclaration{.method = "GET", .access = Access::Staff, .handler = listCourses});
    registry.add("putInfoChild", OperationDeclaration{.method = "PUT",
                                                      .body = BodyKind::Json,
                                                      .fields = {{"Id", Value::Number},
                                                                 {"Name"},
                                                                 {"Surname"},
                                                                 {"Birdthdate"},
                                                                 {"Rut"},
                                                                 {"Allergies"},
                                                                 {"Medecines"},
                                                                 {"Diagnosis"},
                                                                 {"SchoolInsurance"},
                                                                 {"Observations"},
                                                                 {"AuthorizedGuardian"},
                                                                 {"CourseId", Value::Number},
                                                                 {"JardinId", Value::Number},
                                                                 {"Retiro"}},
                                                      .access = Access::Staff,
                                                      .handler = saveChild});
}

}  // namespace jardin::server
