#include "VideoSceneManager.h"

#include <QUrl>

#include "AppSceneManager.h"
#include "AutoLoginController.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"

namespace jardin {

bool VideoSceneManager::PlayInVideoScene(const QString& url) {
    auto* scenes = Scene::find<AppSceneManager>();
    if (!scenes)
        return false;
    videoToPlay_ = url;
    scenes->LoadScene(kSceneName);
    return true;
}

QUrl VideoSceneManager::videoURL() {
    QString url = videoToPlay_;
    url.replace(QLatin1Char(' '), QLatin1String("%20"));
    return QUrl(url, QUrl::TolerantMode);
}

void VideoSceneManager::LoadMainScene() {
    AutoLoginController::performAutoLogin = true;
    SceneLoader::instance()->load(QStringLiteral("AppScene"));
}

}  // namespace jardin
