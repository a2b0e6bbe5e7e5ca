// openConversation: the messages of one of the signed-in user's conversations, newest first.
//
// GET, no body. Query parameter: `conversationID` (the conversation id), required. Opening marks
// the messages the user received as read. A conversation the user does not take part in answers
// 404 with an envelope error and no data.
// Answer data: {"messages":[{senderId, seen, text, date, attachedURL, senderName, receiverId,
// receiverName, messageId, isDeleted, contentType}]}; a deleted message has empty text and no
// attachment.

#include <httplib.h>

#include "../ConversationStore.h"
#include "../Database.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Messages";

OperationResult openConversation(OperationContext& context) {
    const auto id = parseCount(context.request.get_param_value("conversationID"));
    if (!context.request.has_param("conversationID") || !id)
        return badRequest(kDataType, "Conversación no válida");

    const auto lock = context.db.lock();
    createConversationSchema(context.db);
    if (!findConversationFor(context.db, *id, context.user->id)) {
        OperationResult result = badRequest(kDataType, "Conversación no encontrada");
        result.status = 404;
        result.errors.front().id = 404;
        return result;
    }
    auto markRead = context.db.prepare(
        "UPDATE conversation_messages SET seen = 1 WHERE conversation_id = ?1 AND sender_id <> ?2");
    markRead.bind(1, *id).bind(2, context.user->id);
    markRead.run();
    return dataResult(
        kDataType,
        Json{{"messages", messagesJson(context.db, context.mediaBase, *id, context.user->id)}});
}

}  // namespace

void registerOpenConversationOperation(OperationRegistry& registry) {
    registry.add("openConversation",
                 OperationDeclaration{.method = "GET",
                                      .query = {{"conversationID", Value::Number}},
                                      .handler = openConversation});
}

}  // namespace jardin::server
