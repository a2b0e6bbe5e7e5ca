#include "TopNotificacions.h"

#include "runtime/Scene.h"

namespace jardin {

TopNotificacions::~TopNotificacions() {
    if (manager_)
        manager_->OnBellReceived.remove(bellHandler_);
}

void TopNotificacions::awake() {
    manager_ = Scene::find<NotificationsManager>();
    if (!manager_)
        return;
    bellHandler_ =
        manager_->OnBellReceived.add([this](qint32 events, qint32 posts, qint32 messages) {
            ShowAlert(events, posts, messages);
        });
}

void TopNotificacions::ShowAlert(qint32 events, qint32 posts, qint32 messages) {
    if (events > 0 || posts > 0 || messages > 0) {
        if (redCircle_)
            redCircle_->setActive(true);
        if (bellNotifications_)
            GenerateBellNotification(events, posts, messages);
    } else {
        if (redCircle_)
            redCircle_->setActive(false);
        if (bellNotifications_)
            bellNotifications_->DeleteNotifications();
    }
}

void TopNotificacions::GenerateBellNotification(qint32 events, qint32 posts, qint32 messages) {
    if (!bellNotifications_)
        return;
    bellNotifications_->DeleteNotifications();
    if (events > 0)
        bellNotifications_->GenerateNotifications(QStringLiteral("Events"), events);
    if (posts > 0)
        bellNotifications_->GenerateNotifications(QStringLiteral("Post"), posts);
    if (messages > 0)
        bellNotifications_->GenerateNotifications(QStringLiteral("Messages"), messages);
}

}  // namespace jardin
