// conversation: the signed-in user's conversations, the one with the newest message first.
//
// GET, no body. Query parameters: `date` (ticks: 100-nanosecond intervals since 1 January of
// year 1, local time) and `amount` (a count), both required. `date` is the client's "now": it is
// checked but not compared with the server's clock, so a device whose clock is behind still sees
// its newest conversations. At most `amount` conversations (never more than 100).
// Answer data: {"conversations":[{creationDate, id, initialMessage, isDefault, newMessage,
// lastMessage, senderImageURL, seen, title}]} with the message records of openConversation.

#include <httplib.h>

#include <algorithm>

#include "../ConversationStore.h"
#include "../Database.h"
#include "BuiltinOperations.h"
#include "ConversationList.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Conversations";
constexpr std::int64_t kMaxAmount = 100;

}  // namespace

Json conversationList(OperationContext& context, std::int64_t amount) {
    const auto lock = context.db.lock();
    createConversationSchema(context.db);
    auto select = context.db.prepare(
        "SELECT c.id, c.title, c.created_at, "
        "  (SELECT m.id FROM conversation_messages m WHERE m.conversation_id = c.id"
        "   ORDER BY m.sent_at DESC, m.id DESC LIMIT 1) AS last_id,"
        "  (SELECT m.id FROM conversation_messages m WHERE m.conversation_id = c.id"
        "   ORDER BY m.sent_at ASC, m.id ASC LIMIT 1) AS first_id,"
        "  (SELECT MAX(m.sent_at) FROM conversation_messages m WHERE m.conversation_id = c.id)"
        "   AS last_at,"
        "  (SELECT COUNT(*) FROM conversation_messages m WHERE m.conversation_id = c.id"
        "   AND m.sender_id <> ?1 AND m.seen = 0) AS unread "
        "FROM conversations c WHERE (c.family_id = ?1 OR c.staff_id = ?1) AND last_id IS NOT NULL"
        " ORDER BY last_at DESC, c.id DESC LIMIT ?2");
    select.bind(1, context.user->id).bind(2, amount);
    Json conversations = Json::array();
    while (select.step()) {
        Json conversation = Json::object();
        conversation["creationDate"] = localDateText(select.columnInt(2));
        conversation["id"] = select.columnInt(0);
        conversation["initialMessage"] =
            messageJson(context.db, context.mediaBase, select.columnInt(4), context.user->id);
        conversation["isDefault"] = false;
        conversation["newMessage"] = select.columnInt(6) > 0;
        conversation["lastMessage"] =
            messageJson(context.db, context.mediaBase, select.columnInt(3), context.user->id);
        conversation["senderImageURL"] = "";
        conversation["seen"] = select.columnInt(6) == 0;
        conversation["title"] = select.columnText(1);
        conversations.push_back(std::move(conversation));
    }
    return conversations;
}

namespace {

OperationResult listConversations(OperationContext& context) {
    const auto& request = context.request;
    const auto ticks = parseCount(request.get_param_value("date"));
    if (!request.has_param("date") || !ticks || !unixSecondsOfLocalTicks(*ticks))
        return badRequest(kDataType, "Fecha no válida");
    const auto amount = parseCount(request.get_param_value("amount"));
    if (!request.has_param("amount") || !amount)
        return badRequest(kDataType, "Cantidad no válida");

    return dataResult(kDataType, Json{{"conversations",
                                       conversationList(context, std::min(*amount, kMaxAmount))}});
}

}  // namespace

void registerConversationOperation(OperationRegistry& registry) {
    registry.add("conversation",
                 OperationDeclaration{.method = "GET",
                                      .query = {{"date", Value::Number}, {"amount", Value::Number}},
                                      .handler = listConversations});
}

}  // namespace jardin::server
