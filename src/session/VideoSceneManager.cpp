/*
 * Sets the static automatic login flag first and then loads the family scene.
 */
#include "VideoSceneManager.h"

#include "AutoLoginController.h"
#include "runtime/SceneLoader.h"

namespace jardin {

void VideoSceneManager::LoadMainScene() {
    AutoLoginController::performAutoLogin = true;
    SceneLoader::instance()->load(QStringLiteral("AppScene"));
}

}  // namespace jardin
