#include "SideMenuNotifications.h"

#include "runtime/Scene.h"

namespace jardin {

SideMenuNotifications::~SideMenuNotifications() {
    if (!manager_)
        return;
    manager_->OnMessageReceived.remove(messageHandler_);
    manager_->OnPostReceived.remove(postHandler_);
}

void SideMenuNotifications::awake() {
    manager_ = Scene::find<NotificationsManager>();
    if (!manager_)
        return;
    messageHandler_ =
        manager_->OnMessageReceived.add([this](bool value) { ShowMessageAlert(value); });
    postHandler_ = manager_->OnPostReceived.add([this](bool value) { ShowPostAlert(value); });
}

void SideMenuNotifications::ShowPostAlert(bool value) {
    showAlert(0, value);
}

void SideMenuNotifications::ShowMessageAlert(bool value) {
    showAlert(1, value);
}

void SideMenuNotifications::showAlert(int index, bool value) {
    if (index < alerts.size() && alerts.at(index))
        alerts.at(index)->setActive(value);
}

}  // namespace jardin
