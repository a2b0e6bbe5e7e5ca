#include "TeacherTopBarManager.h"

#include "AutoLoginController.h"
#include "SessionLogout.h"
#include "runtime/SceneLoader.h"

namespace jardin {

TeacherTopBarManager::TeacherTopBarManager(QObject* parent) : Component(parent) {}

void TeacherTopBarManager::LoadScene(const QString& sceneToLoad) {
    SceneLoader::instance()->load(sceneToLoad);
}

void TeacherTopBarManager::Logout(const QString& sceneToLoad) {
    SessionLogout::End();
    AutoLoginController::performAutoLogin = false;
    SceneLoader::instance()->load(sceneToLoad);
}

bool TeacherTopBarManager::administrator() const {
    return AutoLoginController::isAdministrator();
}

}  // namespace jardin
