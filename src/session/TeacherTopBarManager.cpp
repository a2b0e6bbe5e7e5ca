#include "TeacherTopBarManager.h"

#include "AutoLoginController.h"
#include "runtime/SceneLoader.h"

namespace jardin {

void TeacherTopBarManager::LoadScene(const QString& sceneToLoad) {
    SceneLoader::instance()->load(sceneToLoad);
}

void TeacherTopBarManager::Logout(const QString& sceneToLoad) {
    AutoLoginController::performAutoLogin = false;
    SceneLoader::instance()->load(sceneToLoad);
}

}  // namespace jardin
