#include "BellNotifications.h"

#include <algorithm>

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
    spawnedFrom_.push_back({kind, amount});
    emit countChanged();
}

void BellNotifications::ShowNotifications(const QList<Entry>& entries) {
    if (shows(entries))
        return;
    DeleteNotifications();
    for (const Entry& entry : entries)
        GenerateNotifications(entry.kind, entry.amount);
}

bool BellNotifications::shows(const QList<Entry>& entries) const {
    if (spawnedFrom_ != entries)
        return false;
    return std::all_of(notificationLinkSpawned_.begin(), notificationLinkSpawned_.end(),
                       [](const QPointer<NotificationMessage>& entry) { return !entry.isNull(); });
}

void BellNotifications::DeleteNotifications() {
    spawnedFrom_.clear();
    for (const auto& entry : std::exchange(notificationLinkSpawned_, {}))
        if (entry && previewMessagesParent_)
            previewMessagesParent_->destroy(entry);
    emit countChanged();
}

}  // namespace jardin
