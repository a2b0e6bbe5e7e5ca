#include "SystemManagers.h"

#include "SessionLog.h"

namespace jardin {

SystemManagers* SystemManagers::Instance() {
    return instance_ && !instance_->isRetired() ? instance_.data() : nullptr;
}

void SystemManagers::setDeletePanel(Component* panel) {
    deletePanel_ = panel;
    emit bindingsChanged();
}

void SystemManagers::setMobileAttachFile(Component* picker) {
    mobileAttachFile_ = picker;
    emit bindingsChanged();
}

void SystemManagers::awake() {
    // An instance of an ended scene may still await deletion; it does not count.
    if (Instance() && Instance() != this) {
        qCInfo(lcSession) << "A second SystemManagers in the scene removes its view object";
        if (auto* object = viewObject())
            object->deleteLater();
        return;
    }
    instance_ = this;
}

}  // namespace jardin
