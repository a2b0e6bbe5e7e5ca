#pragma once

#include <QPointer>

#include "BellNotifications.h"
#include "NotificationsManager.h"
#include "runtime/Component.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The bell of the top bar: its red dot follows the counts of the latest poll, and the bell list
// is refilled from them.
class TopNotificacions : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::ViewObject* redCircle MEMBER redCircle_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::BellNotifications* bellNotifications MEMBER bellNotifications_ NOTIFY
                   bindingsChanged)
  public:
    explicit TopNotificacions(QObject* parent = nullptr) : Component(parent) {}
    ~TopNotificacions() override;

    void ShowAlert(qint32 events, qint32 posts, qint32 messages);
    void GenerateBellNotification(qint32 events, qint32 posts, qint32 messages);

  signals:
    void bindingsChanged();

  protected:
    void awake() override;

  private:
    QPointer<ViewObject> redCircle_;
    QPointer<BellNotifications> bellNotifications_;
    QPointer<NotificationsManager> manager_;
    int bellHandler_ = 0;
};

}  // namespace jardin
