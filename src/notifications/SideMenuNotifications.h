#pragma once

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include "NotificationsManager.h"
#include "runtime/Component.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The alert marks of the side menu: index 0 next to the wall (new posts), index 1 next to the
// messages (new messages).
class SideMenuNotifications : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<jardin::ViewObject> alerts READ alertsList)
  public:
    explicit SideMenuNotifications(QObject* parent = nullptr) : Component(parent) {}
    ~SideMenuNotifications() override;

    void ShowPostAlert(bool value);
    void ShowMessageAlert(bool value);

    QList<ViewObject*> alerts;

  protected:
    void awake() override;

  private:
    QQmlListProperty<ViewObject> alertsList() { return {this, &alerts}; }
    void showAlert(int index, bool value);

    QPointer<NotificationsManager> manager_;
    int messageHandler_ = 0;
    int postHandler_ = 0;
};

}  // namespace jardin
