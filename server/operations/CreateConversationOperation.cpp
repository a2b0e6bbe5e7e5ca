// createConversation: a new conversation with each chosen family, opened by a first message.
// Staff only (a family's token gets 403 with an envelope error).
//
// POST /api/conversation/create with a form body: URL-encoded, or multipart when a file goes with
// it. Fields, in this order: "FirstMessage" (text, may be empty), "ConversationTitle" (text),
// "CreationTicks" (ticks of the sender's clock; checked, the server's clock dates the messages),
// "RecieversJson" ({"Recievers":[{"GroupName","UserId"}]}; groups are expanded to their members)
// and optionally "MessageFile" (a file part, stored once and attached to every first message,
// served with the media type its content shows; content of a type the app does not send
// answers 400).
// Conversations join a family and one member of staff, so each family among the receivers gets
// its own conversation with the sender; staff receivers are left out, and receivers without a
// family answer 400. The conversations made together form one group, addressed to the groups and
// users the receivers JSON names (the staff history shows it as one conversation with several
// receiving users). Answer data: true.

#include <httplib.h>

#include "../BoundedJson.h"
#include "../ConversationStore.h"
#include "../Database.h"
#include "../DemoData.h"
#include "../ReceiversJson.h"
#include "../SeedNotifications.h"
#include "../Uploads.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Boolean";

// What the receivers JSON addressed, as the history lists it: each group by its name, each user by
// its display name. `addressees` are the users it names, found before.
void addAddressedGroups(Database& db, std::int64_t groupId, const std::string& receiversJson,
                        const std::vector<Addressee>& addressees) {
    const Json document = parseBoundedJson(receiversJson).value_or(Json());
    for (const Json& entry : document.value("Recievers", Json::array())) {
        if (!entry.is_object())
            continue;
        const std::string group = entry.value("GroupName", std::string());
        const std::string user = entry.value("UserId", std::string());
        if (!user.empty()) {
            for (const Addressee& a : addressees)
                if (a.role == kRoleParent && std::to_string(a.id) == user)
                    addGroupReceiver(db, groupId, "user", a.id, a.name);
        } else if (!group.empty()) {
            addGroupReceiver(db, groupId, "group", 0, group);
        }
    }
}

OperationResult createConversation(OperationContext& context) {
    const auto& args = context.args;
    if (!parseCount(args.text("CreationTicks")))
        return badRequest(kDataType, "Fecha no válida");
    const auto addressees =
        addresseesOf(context.db, context.user->kindergartenId, args.text("RecieversJson"));
    if (!addressees)
        return badRequest(kDataType, "Receptores no válidos");
    std::vector<std::int64_t> families;
    for (const Addressee& a : *addressees)
        if (a.role == kRoleParent)
            families.push_back(a.id);
    if (families.empty())
        return badRequest(kDataType, "Debes seleccionar familias");

    std::string attachedName;
    std::string contentType;
    if (const auto* file = args.file("MessageFile")) {
        if (file->received->size() == 0)
            return badRequest(kDataType, "Archivo no válido");
        const auto stored = context.uploads.store(*file->received);
        if (!stored.upload)
            return failedResult(kDataType, stored.refusal.status, stored.refusal.message);
        attachedName = stored.upload->name;
        contentType = stored.upload->contentType;
    }

    const std::string text = args.text("FirstMessage");
    const std::int64_t now = unixNow();
    const auto lock = context.db.lock();
    Transaction transaction(context.db);
    createConversationSchema(context.db);
    createNotificationSchema(context.db);
    std::int64_t groupId = 0;
    for (const std::int64_t family : families) {
        const std::int64_t id = addConversation(context.db, family, context.user->id,
                                                args.text("ConversationTitle"), now);
        if (groupId == 0)
            groupId = id;
        addToGroup(context.db, id, groupId, false);
        addMessage(context.db, id, context.user->id, text, now, false, attachedName, contentType);
        addNotification(context.db, family, "Messages", text);
    }
    addAddressedGroups(context.db, groupId, args.text("RecieversJson"), *addressees);
    transaction.commit();
    return dataResult(kDataType, true);
}

}  // namespace

void registerCreateConversationOperation(OperationRegistry& registry) {
    registry.add("createConversation",
                 OperationDeclaration{.method = "POST",
                                      .body = BodyKind::Form,
                                      .fields = {typedLines("FirstMessage"),
                                                 typedText("ConversationTitle", kNameChars),
                                                 {"CreationTicks", Value::Number},
                                                 {"RecieversJson"},
                                                 {"MessageFile", Value::File, kOptional}},
                                      .access = Access::Staff,
                                      .handler = createConversation});
}

}  // namespace jardin::server
