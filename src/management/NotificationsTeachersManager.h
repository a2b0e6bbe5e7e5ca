#pragma once

#include <QObject>

#include "messaging/Conversations.h"
#include "runtime/Component.h"

namespace jardin {

// The announcement of the staff unread check, one for the whole process: every red dot of the
// staff scene follows it, whichever NotificationsTeachersManager raised it.
class StaffUnreadEvent : public QObject {
    Q_OBJECT
  public:
    static StaffUnreadEvent* instance();

  signals:
    // True when at least one of the staff member's conversations holds unread messages.
    void onNotificationRedCircle(bool value);

  private:
    StaffUnreadEvent() = default;
};

// Checks, when asked (never on its own), whether the staff member has unread messages and
// announces the answer through StaffUnreadEvent.
class NotificationsTeachersManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit NotificationsTeachersManager(QObject* parent = nullptr) : Component(parent) {}

    // Bound by the view: starts a check.
    Q_INVOKABLE void GenerateMessageHistory();
    void GetAllMessageData();

    static void HandleSuccefullMessageServiceResponse(const GeneralConversations& conversations);

  private:
    Routine check();
};

}  // namespace jardin
