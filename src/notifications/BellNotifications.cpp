#include "BellNotifications.h"

namespace jardin {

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
