/*
 * Reads children together with their profile and course, and turns each row into one JSON object.
 * Both public functions go through the same query and differ only in the condition and key they
 * hand over. Columns are read by position, so the select list and the reads have to change
 * together. The left joins keep a child that has no profile or course, with empty texts and zero
 * ids in place of the nulls.
 */
#include "StudentRecord.h"

#include "../Database.h"
#include "../SeedProfiles.h"

namespace jardin::server {

namespace {

// Every child answer starts from this; a caller appends its WHERE clause.
constexpr const char* kChildColumns = R"sql(
SELECT c.id, c.name, c.surname, c.birthdate, COALESCE(p.rut, ''), c.allergies, c.medicines,
       COALESCE(p.diagnosis, ''), COALESCE(p.school_insurance, ''), COALESCE(p.observations, ''),
       COALESCE(p.picture_name, ''), COALESCE(c.course_id, 0), COALESCE(k.kindergarten_id, 0),
       COALESCE(k.name, ''), COALESCE(p.father_name, ''), COALESCE(p.mother_name, ''),
       COALESCE(p.guardian, ''), COALESCE(p.pickup, ''), c.parent_id
FROM children c
LEFT JOIN child_profiles p ON p.child_id = c.id
LEFT JOIN courses k ON k.id = c.course_id
)sql";

// The two parts are joined with nothing between them, so the base has to bring its own trailing
// separator: "/media/" and "a.png" give "/media/a.png". An empty name, which is also what a child
// without a profile has, stays empty instead of becoming the bare base.
std::string pictureUrl(const std::string& mediaBase, const std::string& name) {
    return name.empty() ? std::string() : mediaBase + name;
}

// `where` becomes part of the SQL text, so it has to be a fixed clause from this code with ?1 as
// its only placeholder; the variable part goes in through `key`.
Json childrenWhere(Database& db, const std::string& mediaBase, const char* where,
                   std::int64_t key) {
    // Comes before the prepare because the statement names child_profiles.
    createProfileSchema(db);
    // The select text ends in a line break, so the clause needs no leading space, while ORDER BY
    // brings its own.
    auto children = db.prepare(std::string(kChildColumns) + where + " ORDER BY c.id");
    children.bind(1, key);
    // Starts as an array so that no matching child gives [] and not null.
    Json students = Json::array();
    while (children.step()) {
        // Indexes count from 0 in select order: 0 is c.id, 18 is c.parent_id. A column inserted in
        // the middle shifts each later index. A course id whose course row is missing still
        // appears in idCourse, with jardinId 0 and an empty courseName.
        students.push_back(Json{{"id", children.columnInt(0)},
                                {"name", children.columnText(1)},
                                {"surname", children.columnText(2)},
                                {"birthDate", children.columnText(3)},
                                {"rut", children.columnText(4)},
                                {"allergies", children.columnText(5)},
                                {"medecines", children.columnText(6)},
                                {"diagnosis", children.columnText(7)},
                                {"schoolInsurance", children.columnText(8)},
                                {"observations", children.columnText(9)},
                                {"profilePicture", pictureUrl(mediaBase, children.columnText(10))},
                                {"idCourse", children.columnInt(11)},
                                {"jardinId", children.columnInt(12)},
                                {"courseName", children.columnText(13)},
                                {"courseGrade", kCourseGrade},
                                {"fatherName", children.columnText(14)},
                                {"motherName", children.columnText(15)},
                                {"authorizedGuardian", children.columnText(16)},
                                {"retiro", children.columnText(17)},
                                {"fatherId", children.columnInt(18)}});
    }
    return students;
}

}  // namespace

Json childrenOfParent(Database& db, const std::string& mediaBase, std::int64_t parentId) {
    return childrenWhere(db, mediaBase, "WHERE c.parent_id = ?1", parentId);
}

// The condition tests the raw column, so passing 0 does not find the children without a course,
// although their null is reported as idCourse 0.
Json childrenOfCourse(Database& db, const std::string& mediaBase, std::int64_t courseId) {
    return childrenWhere(db, mediaBase, "WHERE c.course_id = ?1", courseId);
}

}  // namespace jardin::server
