#pragma once

#include "messaging/ConversationDetails.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// One user who received a staff conversation: the user's name, and a tap opens that user's own
// conversation thread after the message history and the unread dot are brought up to date.
class MessageUserReceiverObject : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* receiverNameTMP READ receiverNameTMP CONSTANT)
    Q_PROPERTY(jardin::ViewObject* redCircle READ redCircle CONSTANT)
    Q_PROPERTY(int conversationId READ conversationId NOTIFY receiverChanged)
    Q_PROPERTY(bool seen READ seen NOTIFY receiverChanged)
  public:
    explicit MessageUserReceiverObject(QObject* parent = nullptr);

    const UserRecievers& receiverData() const { return receiverData_; }
    TextLabel* receiverNameTMP() const { return receiverNameTMP_; }
    ViewObject* redCircle() const { return redCircle_; }
    int conversationId() const { return receiverData_.conversationId; }
    bool seen() const { return receiverData_.seen; }

    void InitReceiver(const UserRecievers& receiverData);
    // Given the user's `seen` flag; the element shows no mark of its own.
    void ShowRedCircle(bool value);
    Q_INVOKABLE void OnClick();

  signals:
    void receiverChanged();

  private:
    UserRecievers receiverData_;
    TextLabel* receiverNameTMP_;
    ViewObject* redCircle_;
};

}  // namespace jardin
