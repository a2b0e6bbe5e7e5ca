/*
 * Hands scene switches to the shared scene loader and announces a keyboard object only when it
 * differs from the current one.
 */
#include "AppSceneManager.h"

#include "runtime/SceneLoader.h"

namespace jardin {

void AppSceneManager::setMobileKeyboard(ViewObject* keyboard) {
    if (mobileKeyboard_ == keyboard)
        return;
    mobileKeyboard_ = keyboard;
    emit mobileKeyboardChanged();
}

void AppSceneManager::LoadScene(const QString& sceneName) {
    SceneLoader::instance()->load(sceneName);
}

}  // namespace jardin
