// logout: the signed-in user leaves the app on this device.
//
// POST, JSON body {} (no fields). The token the request came with stops being valid at once;
// the user's other sessions are left as they are. Answer data: true.

#include <httplib.h>

#include "../TokenService.h"
#include "BuiltinOperations.h"
#include "Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kDataType = "Boolean";

OperationResult logout(OperationContext& context) {
    if (const auto claims = context.tokens.verify(context.bearer))
        context.tokens.revoke(*claims);
    return dataResult(kDataType, true);
}

}  // namespace

void registerLogoutOperation(OperationRegistry& registry) {
    registry.add("logout",
                 OperationDeclaration{.method = "POST", .body = BodyKind::Json, .handler = logout});
}

}  // namespace jardin::server
