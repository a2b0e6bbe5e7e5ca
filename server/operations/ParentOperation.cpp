// parent and getParentFullProfile: a family's profile, with its children.
//
// parent: GET /api/parent?id=<user id>, no body, parameter "id". A family sees only its own
// profile; staff see the profile of a family of their own kindergarten (the guardian of a child
// they open). Anything else answers 403.
//
// getParentFullProfile: GET /api/parent/full, no body, no parameters: the signed-in user's own
// profile (staff have no children).
//
// Answer data of both: {"parent":{"name","surname","phone","adress","profilePicture","email"},
// "students":[ProfileStudent, see StudentRecord.h]}, children in the order they were registered.

#include <httplib.h>

#include <optional>
#include <string>

#include "../Database.h"
#include "../DemoData.h"
#include "../SeedProfiles.h"
#include "BuiltinOperations.h"
#include "Operation.h"
#include "StudentRecord.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "ProfileData";

OperationResult refused(const std::string& message) {
    OperationResult result = badRequest(kDataType, message);
    result.status = 403;
    result.errors.front().id = 403;
    return result;
}

// The profile of the user `userId`; the caller holds the database lock.
OperationResult profileOf(OperationContext& context, std::int64_t userId) {
    createProfileSchema(context.db);
    auto parent = context.db.prepare(
        "SELECT u.name, u.surname, u.phone, u.address, COALESCE(p.picture_name, ''), u.email "
        "FROM users u LEFT JOIN parent_profiles p ON p.user_id = u.id WHERE u.id = ?1");
    parent.bind(1, userId);
    if (!parent.step())
        return badRequest(kDataType, "Apoderado desconocido");
    const std::string picture = parent.columnText(4);
    Json parentData{{"name", parent.columnText(0)},
                    {"surname", parent.columnText(1)},
                    {"phone", parent.columnText(2)},
                    {"adress", parent.columnText(3)},
                    {"profilePicture", picture.empty() ? picture : context.mediaBase + picture},
                    {"email", parent.columnText(5)}};
    Json students = childrenOfParent(context.db, context.mediaBase, userId);
    return dataResult(kDataType,
                      Json{{"parent", std::move(parentData)}, {"students", std::move(students)}});
}

OperationResult parentProfile(OperationContext& context) {
    const UserRecord& user = *context.user;
    const std::int64_t asked = context.args.number("id");
    auto lock = context.db.lock();
    if (user.role == kRoleParent) {
        if (asked != user.id)
            return refused("No puede ver el perfil de otra familia");
        return profileOf(context, asked);
    }
    const std::optional<UserRecord> family = findUserById(context.db, asked);
    if (!family || family->role != kRoleParent || family->kindergartenId != user.kindergartenId)
        return refused("No es una familia de su jardín");
    return profileOf(context, asked);
}

OperationResult fullProfile(OperationContext& context) {
    auto lock = context.db.lock();
    return profileOf(context, context.user->id);
}

}  // namespace

void registerParentOperation(OperationRegistry& registry) {
    registry.add("parent",
                 OperationDeclaration{
                     .method = "GET", .query = {{"id", Value::Number}}, .handler = parentProfile});
    registry.add("getParentFullProfile",
                 OperationDeclaration{.method = "GET", .handler = fullProfile});
}

}  // namespace jardin::server
