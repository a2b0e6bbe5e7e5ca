#include "ReceiversJson.h"

#include <algorithm>

#include "BoundedJson.h"
#include "Database.h"
#include "Envelope.h"
#include "SeedAudience.h"

namespace jardin::server {

namespace {

// The first occurrence keeps its place, so someone named directly and again through a group
// appears once.
void addUnique(std::vector<Addressee>& out, Addressee addressee) {
    const bool known = std::any_of(out.begin(), out.end(),
                                   [&](const Addressee& a) { return a.id == addressee.id; });
    if (!known)
        out.push_back(std::move(addressee));
}

// Both queries must select id, name, surname and role in this order, as the columns are read by
// position.
void addRows(Statement& select, std::vector<Addressee>& out) {
    while (select.step())
        addUnique(out, {select.columnInt(0), select.columnText(1) + " " + select.columnText(2),
                        select.columnText(3)});
}

}  // namespace

std::optional<std::vector<Addressee>> addresseesOf(Database& db, std::int64_t kindergartenId,
                                                   const std::string& receiversJson) {
    const Json document = parseBoundedJson(receiversJson).value_or(Json());
    if (!document.is_object() || !document.contains("Recievers") ||
        !document["Recievers"].is_array())
        return std::nullopt;

    const auto lock = db.lock();
    createAudienceSchema(db);
    auto byId = db.prepare(
        "SELECT id, name, surname, role FROM users WHERE id = ?1 AND kindergarten_id = ?2");
    auto byGroup = db.prepare(
        "SELECT u.id, u.name, u.surname, u.role FROM receiver_groups g "
        "JOIN receiver_group_members m ON m.group_id = g.id JOIN users u ON u.id = m.user_id "
        "WHERE g.name = ?1 AND g.kindergarten_id = ?2 AND u.kindergarten_id = ?2 ORDER BY u.id");
    std::vector<Addressee> out;
    for (const Json& entry : document["Recievers"]) {
        if (!entry.is_object())
            return std::nullopt;
        const std::string userId = entry.value("UserId", std::string());
        const std::string group = entry.value("GroupName", std::string());
        if (!userId.empty()) {
            if (userId.find_first_not_of("0123456789") != std::string::npos || userId.size() > 18)
                continue;
            byId.reset();
            byId.bind(1, static_cast<std::int64_t>(std::stoll(userId))).bind(2, kindergartenId);
            addRows(byId, out);
        } else if (!group.empty()) {
            byGroup.reset();
            byGroup.bind(1, group).bind(2, kindergartenId);
            addRows(byGroup, out);
        }
    }
    return out;
}

}  // namespace jardin::server
