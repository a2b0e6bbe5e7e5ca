// firebaseFCM: the device's push registration token, uploaded after each login.
//
// POST, JSON body {"FcmToken": "..."}. The token is kept per user (a user may have several
// devices, the most recent kPushTokensPerUser of them); uploading the same token again only
// refreshes it. Answer data: true.

#include <httplib.h>

#include "../Accounts.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Boolean";

OperationResult uploadToken(OperationContext& context) {
    OperationResult result;
    result.dataType = kDataType;
    const std::string token = context.args.text("FcmToken");
    if (token.empty()) {
        result.data = false;
        result.errors.push_back({"Falta el token de notificaciones", 1});
        return result;
    }
    if (token.size() > kMaxPushTokenLength) {
        return badRequest(kDataType, "El token de notificaciones es demasiado largo");
    }
    storePushToken(context.db, context.user->id, token);
    result.data = true;
    return result;
}

}  // namespace

void registerFirebaseFcmOperation(OperationRegistry& registry) {
    registry.add("firebaseFCM", OperationDeclaration{.method = "POST",
                                                     .body = BodyKind::Json,
                                                     .fields = {{"FcmToken"}},
                                                     .handler = uploadToken});
}

}  // namespace jardin::server
