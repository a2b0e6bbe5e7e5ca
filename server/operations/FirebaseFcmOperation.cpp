// firebaseFCM: the device's push registration token, uploaded after each login.
//
// Request body (JSON): {"FcmToken": "..."}. The token is kept per user (a user may have several
// devices); uploading the same token again only refreshes it. Answer data: true.

#include <httplib.h>

#include "../Accounts.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Boolean";

OperationResult uploadToken(OperationContext& context) {
    const auto body = jsonBody(context.request);
    if (!body && !isFormRequest(context.request)) {
        return badRequest(kDataType, "La solicitud no tiene el formato esperado");
    }
    OperationResult result;
    result.dataType = kDataType;
    const auto token = textField(context.request, body, "FcmToken");
    if (!token || token->empty()) {
        result.data = false;
        result.errors.push_back({"Falta el token de notificaciones", 1});
        return result;
    }
    storePushToken(context.db, context.user->id, *token);
    result.data = true;
    return result;
}

}  // namespace

void registerFirebaseFcmOperation(OperationRegistry& registry) {
    registry.add("firebaseFCM", OperationSpec{true, {"POST"}, uploadToken});
}

}  // namespace jardin::server
