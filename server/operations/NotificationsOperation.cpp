// getNotificationsRead: how many posts, messages and events the user has not seen yet.
//
// GET /api/notifications/read?read=<true|false>. With read=true everything counted so far is
// marked as seen first, so the answer only holds what is newer; read=false only counts.
//
// Answer data: {"notifications": [{"type": "Events", "amount": n}, {"type": "Posts", ...},
// {"type": "Messages", ...}]}, always the three kinds, zero amounts included.

#include <httplib.h>

#include "../Database.h"
#include "../SeedNotifications.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "NotificationsListResponse";
constexpr const char* kKinds[] = {"Events", "Posts", "Messages"};

OperationResult unreadCounts(OperationContext& context) {
    const bool markSeen = context.args.flag("read");
    const auto lock = context.db.lock();
    createNotificationSchema(context.db);
    if (markSeen) {
        auto mark = context.db.prepare("UPDATE notification_news SET seen = 1 WHERE user_id = ?1");
        mark.bind(1, context.user->id);
        mark.run();
    }

    Json list = Json::array();
    auto count = context.db.prepare(
        "SELECT COUNT(*) FROM notification_news WHERE user_id = ?1 AND type = ?2 AND seen = 0");
    for (const char* kind : kKinds) {
        count.reset();
        count.bind(1, context.user->id).bind(2, kind);
        Json entry = Json::object();
        entry["type"] = kind;
        entry["amount"] = count.step() ? count.columnInt(0) : 0;
        list.push_back(std::move(entry));
    }

    return dataResult(kDataType, Json{{"notifications", std::move(list)}});
}

}  // namespace

void registerNotificationsOperation(OperationRegistry& registry) {
    registry.add("getNotificationsRead",
                 OperationDeclaration{
                     .method = "GET", .query = {{"read", Value::Flag}}, .handler = unreadCounts});
}

}  // namespace jardin::server
