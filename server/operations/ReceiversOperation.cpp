// getFilters and getReceiversByFilter: the filters staff choose receivers by, and the receivers
// they yield. Staff only: a family's token gets 403 with an envelope error.
//
// getFilters: GET /api/filters, no body, no parameters. Answer data (FilterServiceData):
// {"filters": [{"key", "value", "id"}]}: the courses ("course", course name, course id), then the
// receiver groups ("group", group name, group id), then the roles ("role", "Familias" 1 or
// "Personal" 2), each kind in id order.
//
// getReceiversByFilter: POST /api/filters/receivers, JSON body {"filters": [{"key", "id", ...}]}
// (a FilterServiceData; of each filter only "key" and "id" are read, other members are
// ignored). Answer data: {"filters": [{"key", "value", "id", "detail"}]}: for each filter in
// order the receivers it yields, so a receiver two filters yield comes twice:
//   course -> the families with a child in it ("user", "Name Surname", user id, their courses);
//   group  -> the group itself ("group", group name, group id, "Grupo");
//   role   -> 1: every family, 2: every staff member ("user", ..., "Educadora" or "Dirección").
// A filter of another kind, or an id of nothing, yields no one; no filters yield no one.

#include <httplib.h>

#include "../Database.h"
#include "../DemoData.h"
#include "../SeedAudience.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "FilterServiceData";
constexpr std::int64_t kRoleFamilies = 1;
constexpr std::int64_t kRoleStaff = 2;

Json filter(const std::string& key, const std::string& value, std::int64_t id) {
    Json entry = Json::object();
    entry["key"] = key;
    entry["value"] = value;
    entry["id"] = id;
    return entry;
}

Json receiver(const std::string& key, const std::string& value, std::int64_t id,
              const std::string& detail) {
    Json entry = filter(key, value, id);
    entry["detail"] = detail;
    return entry;
}

OperationResult listFilters(OperationContext& context) {
    const auto lock = context.db.lock();
    createAudienceSchema(context.db);
    Json filters = Json::array();
    const std::pair<const char*, const char*> kinds[] = {
        {"course", "SELECT id, name FROM courses WHERE kindergarten_id = ?1 ORDER BY id"},
        {"group", "SELECT id, name FROM receiver_groups WHERE kindergarten_id = ?1 ORDER BY id"},
    };
    for (const auto& [key, sql] : kinds) {
        auto select = context.db.prepare(sql);
        select.bind(1, context.user->kindergartenId);
        while (select.step())
            filters.push_back(filter(key, select.columnText(1), select.columnInt(0)));
    }
    filters.push_back(filter("role", "Familias", kRoleFamilies));
    filters.push_back(filter("role", "Personal", kRoleStaff));
    return dataResult(kDataType, Json{{"filters", std::move(filters)}});
}

// The families of the statement's rows (id, name, surname), each with the courses of their
// children.
void appendFamilies(Database& db, Statement& families, Json& out) {
    auto courses = db.prepare(
        "SELECT DISTINCT c.name FROM children ch JOIN courses c ON c.id = ch.course_id "
        "WHERE ch.parent_id = ?1 ORDER BY c.id");
    while (families.step()) {
        const std::int64_t id = families.columnInt(0);
        std::string detail;
        courses.reset();
        courses.bind(1, id);
        while (courses.step())
            detail += (detail.empty() ? "" : ", ") + courses.columnText(0);
        out.push_back(
            receiver("user", families.columnText(1) + " " + families.columnText(2), id, detail));
    }
}

void appendCourse(OperationContext& context, std::int64_t courseId, Json& out) {
    auto families = context.db.prepare(
        "SELECT DISTINCT u.id, u.name, u.surname FROM users u JOIN children ch ON ch.parent_id = "
        "u.id JOIN courses c ON c.id = ch.course_id WHERE c.id = ?1 AND c.kindergarten_id = ?2 "
        "AND u.role = ?3 ORDER BY u.name, u.surname, u.id");
    families.bind(1, courseId).bind(2, context.user->kindergartenId).bind(3, kRoleParent);
    appendFamilies(context.db, families, out);
}

void appendGroup(OperationContext& context, std::int64_t groupId, Json& out) {
    auto group = context.db.prepare(
        "SELECT id, name FROM receiver_groups WHERE id = ?1 AND kindergarten_id = ?2");
    group.bind(1, groupId).bind(2, context.user->kindergartenId);
    if (group.step())
        out.push_back(receiver("group", group.columnText(1), group.columnInt(0), "Grupo"));
}

void appendRole(OperationContext& context, std::int64_t roleId, Json& out) {
    if (roleId == kRoleFamilies) {
        auto families = context.db.prepare(
            "SELECT id, name, surname FROM users WHERE kindergarten_id = ?1 AND role = ?2 "
            "ORDER BY name, surname, id");
        families.bind(1, context.user->kindergartenId).bind(2, kRoleParent);
        appendFamilies(context.db, families, out);
        return;
    }
    if (roleId != kRoleStaff)
        return;
    auto staff = context.db.prepare(
        "SELECT id, name, surname, role FROM users WHERE kindergarten_id = ?1 AND role <> ?2 "
        "ORDER BY name, surname, id");
    staff.bind(1, context.user->kindergartenId).bind(2, kRoleParent);
    while (staff.step()) {
        const bool admin = staff.columnText(3) == kRoleAdmin;
        out.push_back(receiver("user", staff.columnText(1) + " " + staff.columnText(2),
                               staff.columnInt(0), admin ? "Dirección" : "Educadora"));
    }
}

OperationResult receiversByFilter(OperationContext& context) {
    const Json& body = context.args.json();
    const auto filters = body.find("filters");
    if (filters == body.end() || !filters->is_array())
        return badRequest(kDataType, "Falta la lista \"filters\"");
    for (const Json& entry : *filters) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
            !entry.contains("id") || !entry["id"].is_number_integer())
            return badRequest(kDataType, "Cada filtro necesita \"key\" (texto) e \"id\" (número)");
    }

    const auto lock = context.db.lock();
    createAudienceSchema(context.db);
    Json receivers = Json::array();
    for (const Json& entry : *filters) {
        const std::string key = entry["key"].get<std::string>();
        const std::int64_t id = entry["id"].get<std::int64_t>();
        if (key == "course")
            appendCourse(context, id, receivers);
        else if (key == "group")
            appendGroup(context, id, receivers);
        else if (key == "role")
            appendRole(context, id, receivers);
    }
    return dataResult(kDataType, Json{{"filters", std::move(receivers)}});
}

}  // namespace

void registerReceiversOperation(OperationRegistry& registry) {
    registry.add(
        "getFilters",
        OperationDeclaration{.method = "GET", .access = Access::Staff, .handler = listFilters});
    registry.add("getReceiversByFilter", OperationDeclaration{.method = "POST",
                                                              .body = BodyKind::Json,
                                                              .fields = {{"filters", Value::Any}},
                                                              .access = Access::Staff,
                                                              .handler = receiversByFilter});
}

}  // namespace jardin::server
