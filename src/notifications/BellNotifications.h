#pragma once

#include <QList>
#include <QPointer>

#include "NotificationMessage.h"
#include "NotificationsManager.h"
#include "runtime/view/Container.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"

namespace jardin {

// The panel behind the bell: one entry per kind of news of the latest poll. loadState follows the
// scene's polling: loading until its first answer, failed while no poll has brought anything (the
// entries of an earlier poll stay), and "Reintentar" polls again at once.
class BellNotifications : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::NotificationMessage* notificationLinkPrefab MEMBER notificationLinkPrefab_
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* previewMessagesParent MEMBER previewMessagesParent_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
  public:
    explicit BellNotifications(QObject* parent = nullptr);
    ~BellNotifications() override;

    static QString emptyText() { return QStringLiteral("Estás al día"); }
    LoadState* loadState() const { return loadState_; }

    // One entry as it was asked for: its kind and its count.
    struct Entry {
        QString kind;
        qint32 amount = 0;
        bool operator==(const Entry&) const = default;
    };

    void GenerateNotifications(const QString& kind, qint32 amount);
    void DeleteNotifications();
    // Shows exactly `entries`, in order. When the list already shows them it is left as it is:
    // no entry is rebuilt and no frame is asked for.
    void ShowNotifications(const QList<Entry>& entries);

    // The entries shown, in creation order.
    const QList<QPointer<NotificationMessage>>& notificationLinkSpawned() const {
        return notificationLinkSpawned_;
    }
    int count() const { return static_cast<int>(notificationLinkSpawned_.size()); }

  signals:
    void bindingsChanged();
    void countChanged();

  protected:
    void awake() override;

  private:
    void checkEnded(bool failed);
    void pollAgain();

    bool shows(const QList<Entry>& entries) const;

    QList<QPointer<NotificationMessage>> notificationLinkSpawned_;
    // What each entry of notificationLinkSpawned_ was made from, at the same index.
    QList<Entry> spawnedFrom_;
    QPointer<NotificationMessage> notificationLinkPrefab_;
    QPointer<Container> previewMessagesParent_;
    QPointer<NotificationsManager> manager_;
    int checkHandler_ = 0;
    LoadState* loadState_;
};

}  // namespace jardin
