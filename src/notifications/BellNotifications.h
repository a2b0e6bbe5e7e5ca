#pragma once

#include <QList>
#include <QPointer>

#include "NotificationMessage.h"
#include "runtime/view/Container.h"
#include "session/PanelObject.h"

namespace jardin {

// The panel behind the bell: one entry per kind of news of the latest poll.
class BellNotifications : public PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::NotificationMessage* notificationLinkPrefab MEMBER notificationLinkPrefab_
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* previewMessagesParent MEMBER previewMessagesParent_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    explicit BellNotifications(QObject* parent = nullptr) : PanelObject(parent) {}

    Q_INVOKABLE void GenerateNotifications(const QString& kind, qint32 amount);
    Q_INVOKABLE void DeleteNotifications();

    // The entries shown, in creation order.
    const QList<QPointer<NotificationMessage>>& notificationLinkSpawned() const {
        return notificationLinkSpawned_;
    }
    int count() const { return static_cast<int>(notificationLinkSpawned_.size()); }

  signals:
    void bindingsChanged();
    void countChanged();

  private:
    QList<QPointer<NotificationMessage>> notificationLinkSpawned_;
    QPointer<NotificationMessage> notificationLinkPrefab_;
    QPointer<Container> previewMessagesParent_;
};

}  // namespace jardin
