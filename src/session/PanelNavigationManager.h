#pragma once

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include "MenusManager.h"
#include "PanelObject.h"
#include "runtime/Component.h"
#include "runtime/view/Animator.h"

namespace jardin {

// Shows one panel of the scene by id and hides all the others.
class PanelNavigationManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<jardin::PanelObject> panelObjects READ panelObjectsProperty NOTIFY
                   panelObjectsChanged)
    Q_PROPERTY(jardin::Animator* bottomPanel READ bottomPanel WRITE setBottomPanel NOTIFY
                   bottomPanelChanged)
    Q_PROPERTY(jardin::MenusManager* menusManager READ menusManager WRITE setMenusManager NOTIFY
                   menusManagerChanged)
    // The id of the panel that is switched on, for the view (title, current tab).
    Q_PROPERTY(QString activePanelID READ GetActivePanelID NOTIFY activePanelChanged)
  public:
    explicit PanelNavigationManager(QObject* parent = nullptr) : Component(parent) {}

    QList<PanelObject*> panelObjects() const;
    void setPanelObjects(const QList<PanelObject*>& panels);
    QQmlListProperty<PanelObject> panelObjectsProperty();
    Animator* bottomPanel() const { return bottomPanel_; }
    void setBottomPanel(Animator* panel);
    MenusManager* menusManager() const { return menusManager_; }
    void setMenusManager(MenusManager* manager);

    Q_INVOKABLE void ShowPanel(const QString& panelID);
    // Empty when no panel is switched on.
    QString GetActivePanelID() const;
    void SwitchObjectEnabledStatus(jardin::ViewObject* object);
    void SwitchBottomPanelStatus();

  signals:
    void panelObjectsChanged();
    void bottomPanelChanged();
    void menusManagerChanged();
    void activePanelChanged();

  private:
    static void appendPanel(QQmlListProperty<PanelObject>* list, PanelObject* panel);
    static qsizetype panelCount(QQmlListProperty<PanelObject>* list);
    static PanelObject* panelAt(QQmlListProperty<PanelObject>* list, qsizetype index);
    static void clearPanels(QQmlListProperty<PanelObject>* list);
    // Follows the active state of every panel's view object.
    void watchPanels();

    QList<QPointer<PanelObject>> panelObjects_;
    QPointer<Animator> bottomPanel_;
    QPointer<MenusManager> menusManager_;
    QList<QMetaObject::Connection> panelWatches_;
};

}  // namespace jardin
