#include "SystemManagers.h"

#include "SessionLog.h"
#include "runtime/SceneLoader.h"

namespace jardin {

// The old scene's objects are deleted only after the next scene was created, so an instance of
// an earlier scene can still be alive when the new one awakes; it does not count as a duplicate.
quint64 SystemManagers::sceneGeneration() {
    static quint64 generation = 0;
    static const bool counting = [] {
        QObject::connect(SceneLoader::instance(), &SceneLoader::sceneRequested,
                         [](const QString&) { ++generation; });
        return true;
    }();
    Q_UNUSED(counting);
    return generation;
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
    generation_ = sceneGeneration();
    if (instance_ && instance_ != this && instance_->generation_ == generation_) {
        qCInfo(lcSession) << "A second SystemManagers in the scene removes its view object";
        if (auto* object = viewObject())
            object->deleteLater();
        return;
    }
    instance_ = this;
}

}  // namespace jardin
