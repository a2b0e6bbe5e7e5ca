/*
 * Stores a panel's id and passes show or hide requests to its view object, if any.
 */
#include "PanelObject.h"

namespace jardin {

void PanelObject::setPanelID(const QString& id) {
    if (panelID_ == id)
        return;
    panelID_ = id;
    emit panelIDChanged();
}

void PanelObject::SetPanelStatus(bool status) {
    if (auto* object = viewObject())
        object->setActive(status);
}

}  // namespace jardin
