/*
 * Switches a list of panels so that those whose id equals the requested one are active and the
 * others are not. The current id is not stored but read from the panels' view objects each time.
 * Changes to the list rebuild the signal connections that tell the view when that id may have
 * changed. The list can be edited from C++ or through the callbacks of a QML list property.
 */
#include "PanelNavigationManager.h"

#include "runtime/Scene.h"

namespace jardin {

QList<PanelObject*> PanelNavigationManager::panelObjects() const {
    QList<PanelObject*> out;
    // A guarded pointer turns null when its panel is destroyed; such entries are left out, so the
    // result can be shorter than the stored list.
    for (const auto& panel : panelObjects_)
        if (panel)
            out.push_back(panel);
    return out;
}

void PanelNavigationManager::setPanelObjects(const QList<PanelObject*>& panels) {
    panelObjects_.clear();
    for (auto* panel : panels)
        panelObjects_.push_back(panel);
    watchPanels();
    emit panelObjectsChanged();
}

void PanelNavigationManager::watchPanels() {
    // Old connections go first, or each rebuild would add another and one change would be
    // signalled several times.
    for (const auto& connection : panelWatches_)
        disconnect(connection);
    panelWatches_.clear();
    for (PanelObject* panel : panelObjects()) {
        // A panel may get its view object later or have it replaced; this method then runs again
        // and follows the new one.
        panelWatches_.push_back(connect(panel, &Component::viewObjectChanged, this,
                                        &PanelNavigationManager::watchPanels));
        if (ViewObject* view = panel->viewObject())
            panelWatches_.push_back(connect(view, &ViewObject::activeChanged, this,
                                            &PanelNavigationManager::activePanelChanged));
    }
    emit activePanelChanged();
}

QQmlListProperty<PanelObject> PanelNavigationManager::panelObjectsProperty() {
    return {this, &panelObjects_, &appendPanel, &panelCount, &panelAt, &clearPanels};
}

void PanelNavigationManager::setBottomPanel(Animator* panel) {
    if (bottomPanel_ == panel)
        return;
    bottomPanel_ = panel;
    emit bottomPanelChanged();
}

void PanelNavigationManager::setMenusManager(MenusManager* manager) {
    if (menusManager_ == manager)
        return;
    menusManager_ = manager;
    emit menusManagerChanged();
}

void PanelNavigationManager::ShowPanel(const QString& panelID) {
    if (!menusManager_)
        setMenusManager(Scene::find<MenusManager>());

    // While "content" or "kids" is active every request switches again, so that their actions
    // run anew; otherwise a request contained in the active id is ignored.
    const QString current = GetActivePanelID();
    // With "kidsList" active, a request for "kids" is contained in it and switches nothing, while
    // "home" does switch. With no panel active the current id is empty, so any non-empty request
    // switches.
    const bool switchPanels = !current.contains(panelID) || current == QLatin1String("content") ||
                              current == QLatin1String("kids");
    if (switchPanels) {
        // The match here is exact, unlike the containment test above: an id that no panel has
        // hides them all.
        for (PanelObject* panel : panelObjects())
            panel->SetPanelStatus(panel->panelID() == panelID);
    }

    // The menus close even when the request itself was ignored.
    if (menusManager_)
        menusManager_->HideAllMenus();
}

// If several panels are active, the first in list order gives the id.
QString PanelNavigationManager::GetActivePanelID() const {
    for (PanelObject* panel : panelObjects())
        if (panel->viewObject() && panel->viewObject()->active())
            return panel->panelID();
    return {};
}

void PanelNavigationManager::SwitchObjectEnabledStatus(ViewObject* object) {
    if (object)
        object->setActive(!object->active());
}

void PanelNavigationManager::SwitchBottomPanelStatus() {
    if (!bottomPanel_)
        return;
    const QString active = QStringLiteral("active");
    bottomPanel_->setBool(active, !bottomPanel_->getBool(active));
}

void PanelNavigationManager::appendPanel(QQmlListProperty<PanelObject>* list, PanelObject* panel) {
    static_cast<QList<QPointer<PanelObject>>*>(list->data)->push_back(panel);
    auto* self = static_cast<PanelNavigationManager*>(list->object);
    self->watchPanels();
    emit self->panelObjectsChanged();
}

qsizetype PanelNavigationManager::panelCount(QQmlListProperty<PanelObject>* list) {
    return static_cast<QList<QPointer<PanelObject>>*>(list->data)->size();
}

PanelObject* PanelNavigationManager::panelAt(QQmlListProperty<PanelObject>* list, qsizetype index) {
    return static_cast<QList<QPointer<PanelObject>>*>(list->data)->at(index);
}

void PanelNavigationManager::clearPanels(QQmlListProperty<PanelObject>* list) {
    static_cast<QList<QPointer<PanelObject>>*>(list->data)->clear();
    auto* self = static_cast<PanelNavigationManager*>(list->object);
    self->watchPanels();
    emit self->panelObjectsChanged();
}

}  // namespace jardin
