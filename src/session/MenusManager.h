#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/Animator.h"
#include "runtime/view/Picture.h"

namespace jardin {

// Opens and closes the side menu and the bottom menu. A menu is open while its animator's
// "active" parameter is true; the touch catcher behind the menus takes touches only then.
class MenusManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Animator* sideMenuAnim READ sideMenuAnim WRITE setSideMenuAnim NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::Animator* bottomMenuAnim READ bottomMenuAnim WRITE setBottomMenuAnim NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::Picture* closePanelDetector READ closePanelDetector WRITE
                   setClosePanelDetector NOTIFY bindingsChanged)
  public:
    explicit MenusManager(QObject* parent = nullptr) : Component(parent) {}

    Animator* sideMenuAnim() const { return sideMenuAnim_; }
    void setSideMenuAnim(Animator* animator);
    Animator* bottomMenuAnim() const { return bottomMenuAnim_; }
    void setBottomMenuAnim(Animator* animator);
    Picture* closePanelDetector() const { return closePanelDetector_; }
    void setClosePanelDetector(Picture* detector);

    Q_INVOKABLE void SwitchSideMenuStatus();
    Q_INVOKABLE void SwitchBottomMenuStatus();
    Q_INVOKABLE void HideAllMenus();

  signals:
    void bindingsChanged();

  private:
    void switchMenu(Animator* animator);
    void setDetectorReceivesTouches(bool receives);
    QPointer<Animator> sideMenuAnim_;
    QPointer<Animator> bottomMenuAnim_;
    QPointer<Picture> closePanelDetector_;
};

}  // namespace jardin
