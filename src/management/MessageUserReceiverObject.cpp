#include "MessageUserReceiverObject.h"

#include "management/NotificationsTeachersManager.h"
#include "management/TechaerMessageManager.h"
#include "messaging/ConversationMessagesPanel.h"
#include "runtime/Scene.h"

namespace jardin {

MessageUserReceiverObject::MessageUserReceiverObject(QObject* parent)
    : ViewObject(parent), receiverNameTMP_(new TextLabel(this)), redCircle_(new ViewObject(this)) {
    redCircle_->setActive(false);
}

void MessageUserReceiverObject::InitReceiver(const UserRecievers& receiverData) {
    receiverData_ = receiverData;
    receiverNameTMP_->setText(receiverData.userName);
    emit receiverChanged();
}

void MessageUserReceiverObject::ShowRedCircle(bool value) {
    Q_UNUSED(value);
}

void MessageUserReceiverObject::OnClick() {
    if (auto* history = Scene::find<TechaerMessageManager>())
        history->GenerateMessageHistory(false);
    if (auto* unread = Scene::find<NotificationsTeachersManager>())
        unread->GetAllMessageData();
    if (auto* thread = Scene::find<ConversationMessagesPanel>())
        thread->ShowConversationMessages(receiverData_.conversationId);
}

}  // namespace jardin
