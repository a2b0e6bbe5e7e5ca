// sendMessage: a new message in one of the signed-in user's conversations.
//
// POST with a form body: "application/x-www-form-urlencoded", or "multipart/form-data" when a
// file goes with it. Fields, in this order: "ConversationId" (the conversation id),
// "Message" (the text, UTF-8), "CreationDate" (ticks of the sender's clock; checked, the
// server's clock dates the message), and optionally "File" (a file part; its bytes are stored
// and served at /media/<name> with the media type their content shows; content of a type the app
// does not send answers 400; the part's declared type and file name are not used).
// A conversation the user does not take part in answers 404 with an envelope error and no data.
// Answer data: the conversation's messages as openConversation gives them.

#include <httplib.h>

#include "../ConversationStore.h"
#include "../Database.h"
#include "../SeedNotifications.h"
#include "../Uploads.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Messages";

OperationResult sendMessage(OperationContext& context) {
    const auto& args = context.args;
    const auto id = parseCount(args.text("ConversationId"));
    if (!id)
        return badRequest(kDataType, "Conversación no válida");
    const std::string text = args.text("Message");
    if (text.empty())
        return badRequest(kDataType, "Mensaje vacío");
    if (!parseCount(args.text("CreationDate")))
        return badRequest(kDataType, "Fecha no válida");

    const auto* file = args.file("File");
    if (file && file->filename.empty())
        return badRequest(kDataType, "Archivo no válido");

    const auto lock = context.db.lock();
    createConversationSchema(context.db);
    const auto conversation = findConversationFor(context.db, *id, context.user->id);
    if (!conversation) {
        OperationResult result = badRequest(kDataType, "Conversación no encontrada");
        result.status = 404;
        result.errors.front().id = 404;
        return result;
    }
    std::string attachedName;
    std::string contentType;
    if (file) {
        const auto stored = context.uploads.store(*file->received);
        if (!stored.upload)
            return failedResult(kDataType, stored.refusal.status, stored.refusal.message);
        attachedName = stored.upload->name;
        contentType = stored.upload->contentType;
    }
    addMessage(context.db, *id, context.user->id, text, unixNow(), false, attachedName,
               contentType);
    const std::int64_t receiver =
        context.user->id == conversation->familyId ? conversation->staffId : conversation->familyId;
    createNotificationSchema(context.db);
    addNotification(context.db, receiver, "Messages", text);
    return dataResult(
        kDataType,
        Json{{"messages", messagesJson(context.db, context.mediaBase, *id, context.user->id)}});
}

}  // namespace

void registerSendMessageOperation(OperationRegistry& registry) {
    registry.add("sendMessage", OperationDeclaration{.method = "POST",
                                                     .body = BodyKind::Form,
                                                     .fields = {{"ConversationId", Value::Number},
                                                                typedLines("Message"),
                                                                {"CreationDate", Value::Number},
                                                                {"File", Value::File, kOptional}},
                                                     .handler = sendMessage});
}

}  // namespace jardin::server
