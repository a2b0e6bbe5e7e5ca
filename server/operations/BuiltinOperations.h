#pragma once

namespace jardin::server {

// A forward declaration is enough, as the registry is only passed by reference here; a file that
// calls its methods needs the full type.
class OperationRegistry;

// Every operation with a handler of its own. To add one: write operations/<Name>Operation.cpp with
// a register<Name>Operation function, declare it here and call it from registerBuiltinOperations.
void registerBuiltinOperations(OperationRegistry& registry);

void registerLoginOperation(OperationRegistry& registry);
void registerFirebaseFcmOperation(OperationRegistry& registry);
void registerLogoutOperation(OperationRegistry& registry);
void registerGalleryOperation(OperationRegistry& registry);
void registerPostOperation(OperationRegistry& registry);
void registerNotificationsOperation(OperationRegistry& registry);
void registerCalendarOperation(OperationRegistry& registry);
void registerContentOperations(OperationRegistry& registry);
void registerParentOperation(OperationRegistry& registry);
void registerReceiversOperation(OperationRegistry& registry);
void registerConversationOperation(OperationRegistry& registry);
void registerOpenConversationOperation(OperationRegistry& registry);
void registerSendMessageOperation(OperationRegistry& registry);
void registerDeleteMessageOperation(OperationRegistry& registry);
void registerManagementOperations(OperationRegistry& registry);
void registerCreateUserOperation(OperationRegistry& registry);
void registerCreatePostOperations(OperationRegistry& registry);
void registerCreateEventOperation(OperationRegistry& registry);
void registerCreateConversationOperation(OperationRegistry& registry);
void registerCoursesOperations(OperationRegistry& registry);

}  // namespace jardin::server
