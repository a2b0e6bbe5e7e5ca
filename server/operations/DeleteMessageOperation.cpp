// deleteMessage: deletes one of the signed-in user's own messages: its text and its attachment
// are removed, a mark stays so that the conversation shows the message as deleted.
//
// DELETE, no body. Query parameter: `id` (the message id), required. Only the sender may delete
// a message: anyone else, and an unknown id, get 404 with an envelope error and no data; the
// message stays. Answer data: the deleted message's record (empty text, no attachment,
// isDeleted true).

#include <httplib.h>

#include "../ConversationStore.h"
#include "../Database.h"
#include "../Uploads.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Message";

OperationResult deleteMessage(OperationContext& context) {
    const auto id = parseCount(context.request.get_param_value("id"));
    if (!context.request.has_param("id") || !id)
        return badRequest(kDataType, "Mensaje no válido");

    const auto lock = context.db.lock();
    createConversationSchema(context.db);
    auto attached = context.db.prepare(
        "SELECT attached_name FROM conversation_messages WHERE id = ?1 AND sender_id = ?2");
    attached.bind(1, *id).bind(2, context.user->id);
    if (!attached.step()) {
        OperationResult result = badRequest(kDataType, "Mensaje no encontrado");
        result.status = 404;
        result.errors.front().id = 404;
        return result;
    }
    const std::string attachedName = attached.columnText(0);
    Transaction transaction(context.db);
    auto erase = context.db.prepare(
        "UPDATE conversation_messages SET deleted = 1, text = '', attached_name = '', "
        "content_type = '' WHERE id = ?1");
    erase.bind(1, *id);
    erase.run();
    context.uploads.remove({attachedName});
    transaction.commit();
    return dataResult(kDataType, messageJson(context.db, context.mediaBase, *id, context.user->id));
}

}  // namespace

void registerDeleteMessageOperation(OperationRegistry& registry) {
    registry.add("deleteMessage", OperationDeclaration{.method = "DELETE",
                                                       .query = {{"id", Value::Number}},
                                                       .handler = deleteMessage});
}

}  // namespace jardin::server
