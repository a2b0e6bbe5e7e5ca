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
            bellNotifications_->ShowNotifications({});
    }
}

void TopNotificacions::GenerateBellNotification(qint32 events, qint32 posts, qint32 messages) {
    if (!bellNotifications_)
        return;
    QList<BellNotifications::Entry> entries;
    if (events > 0)
        entries.push_back({QStringLiteral("Events"), events});
    if (posts > 0)
        entries.push_back({QStringLiteral("Post"), posts});
    if (messages > 0)
        entries.push_back({QStringLiteral("Messages"), messages});
    bellNotifications_->ShowNotifications(entries);
}

}  // namespace jardin
