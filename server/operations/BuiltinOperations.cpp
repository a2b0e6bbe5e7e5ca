#include "BuiltinOperations.h"

namespace jardin::server {

void registerBuiltinOperations(OperationRegistry& registry) {
    registerLoginOperation(registry);
    registerFirebaseFcmOperation(registry);
    registerLogoutOperation(registry);
    registerGalleryOperation(registry);
    registerPostOperation(registry);
    registerNotificationsOperation(registry);
    registerCalendarOperation(registry);
    registerContentOperations(registry);
    registerParentOperation(registry);
    registerReceiversOperation(registry);
    registerConversationOperation(registry);
    registerOpenConversationOperation(registry);
    registerSendMessageOperation(registry);
    registerDeleteMessageOperation(registry);
    registerManagementOperations(registry);
    registerCreateUserOperation(registry);
    registerCreatePostOperations(registry);
    registerCreateEventOperation(registry);
    registerCreateConversationOperation(registry);
    registerCoursesOperations(registry);
}

}  // namespace jardin::server
