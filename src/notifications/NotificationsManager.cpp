#include "NotificationsManager.h"

namespace jardin {

void NotificationsManager::StartNotificationsCheck(const QString& value) {
    routines.stopAll();
    checking_ = true;
    checkValue_ = value;
    ++startCount_;
}

void NotificationsManager::StopNotificationsCheck() {
    routines.stopAll();
    checking_ = false;
    ++stopCount_;
}

}  // namespace jardin
