#include "BellNotifications.h"

#include "runtime/Scene.h"

namespace jardin {

BellNotifications::BellNotifications(QObject* parent)
    : PanelObject(parent),
      loadState_(new LoadState(
          emptyText(), [this] { pollAgain(); }, this)) {}

BellNotifications::~BellNotifications() {
    if (manager_)
        manager_->OnCheckEnded.remove(checkHandler_);
}

void BellNotifications::awake() {
    manager_ = Scene::find<NotificationsManager>();
    if (!manager_)
        return;
    loadState_->setLoading();
    checkHandler_ = manager_->OnCheckEnded.add([this](bool failed) { checkEnded(failed); });
}

void BellNotifications::checkEnded(bool failed) {
    loadState_->settle(failed && notificationLinkSpawned_.isEmpty(),
                       notificationLinkSpawned_.isEmpty());
}

void BellNotifications::pollAgain() {
    if (!manager_)
        return;
    loadState_->setLoading();
    manager_->StartNotificationsCheck(manager_->checkValue());
}

void BellNotifications::GenerateNotifications(const QString& kind, qint32 amount) {
    if (!previewMessagesParent_)
        return;
    auto* entry = previewMessagesParent_->instantiate<NotificationMessage>();
    entry->configureFrom(notificationLinkPrefab_);
    entry->complete();
    entry->InitMessagePreview(kind, amount);
    notificationLinkSpawned_.push_back(entry);
    emit countChanged();
}

void BellNotifications::DeleteNotifications() {
    for (const auto& entry : std::exchange(notificationLinkSpawned_, {}))
        if (entry && previewMessagesParent_)
            previewMessagesParent_->destroy(entry);
    emit countChanged();
}

}  // namespace jardin
