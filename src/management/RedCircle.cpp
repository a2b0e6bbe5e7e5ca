#include "RedCircle.h"

#include "management/NotificationsTeachersManager.h"

namespace jardin {

// The connection ends with this object, so a destroyed dot is never called again.
RedCircle::RedCircle(QObject* parent) : ViewObject(parent) {
    connect(StaffUnreadEvent::instance(), &StaffUnreadEvent::onNotificationRedCircle, this,
            &RedCircle::ShowRedCircle);
}

}  // namespace jardin
