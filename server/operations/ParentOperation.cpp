// parent: the signed-in family's profile, with its children.
//
// GET /api/parent?id=<user id>, no body, parameter "id": must be the signed-in user's own id (a
// family sees only its own profile; 403 otherwise). Children in the order they were registered.
//
// Answer data: {"parent":{"name","surname","phone","adress","profilePicture","email"},
// "students":[{"id","name","surname","birthDate","rut","allergies","medecines","diagnosis",
// "schoolInsurance","observations","profilePicture","idCourse","jardinId","courseName",
// "courseGrade","fatherName","motherName","authorizedGuardian","retiro","fatherId"}]}

#include <httplib.h>

#include <optional>
#include <string>

#include "../Database.h"
#include "../DemoData.h"
#include "../Media.h"
#include "../SeedProfiles.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "ProfileData";

std::string pictureUrl(const std::string& mediaBase, const std::string& name) {
    return name.empty() ? std::string() : mediaBase + name;
}

OperationResult parentProfile(OperationContext& context) {
    const std::string& mediaBase = context.mediaBase;
    const UserRecord& user = *context.user;
    if (context.args.number("id") != user.id || user.role != kRoleParent) {
        OperationResult result = badRequest(kDataType, "No puede ver el perfil de otra familia");
        result.status = 403;
        result.errors.front().id = 403;
        return result;
    }

    auto lock = context.db.lock();
    createProfileSchema(context.db);
    auto parent = context.db.prepare(
        "SELECT u.name, u.surname, u.phone, u.address, COALESCE(p.picture_name, ''), u.email "
        "FROM users u LEFT JOIN parent_profiles p ON p.user_id = u.id WHERE u.id = ?1");
    parent.bind(1, user.id);
    if (!parent.step())
        return badRequest(kDataType, "Apoderado desconocido");
    Json parentData{{"name", parent.columnText(0)},
                    {"surname", parent.columnText(1)},
                    {"phone", parent.columnText(2)},
                    {"adress", parent.columnText(3)},
                    {"profilePicture", pictureUrl(mediaBase, parent.columnText(4))},
                    {"email", parent.columnText(5)}};

    auto children = context.db.prepare(R"sql(
SELECT c.id, c.name, c.surname, c.birthdate, COALESCE(p.rut, ''), c.allergies, c.medicines,
       COALESCE(p.diagnosis, ''), COALESCE(p.school_insurance, ''), COALESCE(p.observations, ''),
       COALESCE(p.picture_name, ''), COALESCE(c.course_id, 0), COALESCE(k.kindergarten_id, 0),
       COALESCE(k.name, ''), COALESCE(p.father_name, ''), COALESCE(p.mother_name, ''),
       COALESCE(p.guardian, ''), COALESCE(p.pickup, '')
FROM children c
LEFT JOIN child_profiles p ON p.child_id = c.id
LEFT JOIN courses k ON k.id = c.course_id
WHERE c.parent_id = ?1 ORDER BY c.id)sql");
    children.bind(1, user.id);
    Json students = Json::array();
    while (children.step()) {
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
                                {"courseGrade", "Nivel medio"},
                                {"fatherName", children.columnText(14)},
                                {"motherName", children.columnText(15)},
                                {"authorizedGuardian", children.columnText(16)},
                                {"retiro", children.columnText(17)},
                                {"fatherId", user.id}});
    }
    return dataResult(kDataType,
                      Json{{"parent", std::move(parentData)}, {"students", std::move(students)}});
}

}  // namespace

void registerParentOperation(OperationRegistry& registry) {
    registry.add(
        "parent",
        OperationSpec{.method = "GET", .query = {{"id", Value::Number}}, .handler = parentProfile});
}

}  // namespace jardin::server
