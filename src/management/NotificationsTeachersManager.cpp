#include "NotificationsTeachersManager.h"

#include "services/Call.h"

namespace jardin {

StaffUnreadEvent* StaffUnreadEvent::instance() {
    static StaffUnreadEvent* event = new StaffUnreadEvent;
    return event;
}

void NotificationsTeachersManager::GenerateMessageHistory() {
    GetAllMessageData();
}

void NotificationsTeachersManager::GetAllMessageData() {
    // Checks are independent: each announces its own answer.
    routines.start(check());
}

Routine NotificationsTeachersManager::check() {
    const auto result = co_await call<GeneralConversations>(
        WebServicesUtility::GetGetWebRequest(GameServices::getMessageListManagement));
    if (const GeneralConversations* data = result.data())
        HandleSuccefullMessageServiceResponse(*data);
}

void NotificationsTeachersManager::HandleSuccefullMessageServiceResponse(
    const GeneralConversations& conversations) {
    if (!conversations.generalConversations)
        return;
    bool any = false;
    for (const Conversation& conversation : *conversations.generalConversations)
        any = any || conversation.newMessage;
    emit StaffUnreadEvent::instance()->onNotificationRedCircle(any);
}

}  // namespace jardin
