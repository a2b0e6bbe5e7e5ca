#include "SceneLoader.h"

#include <QQmlEngine>
#include <QTimer>

#include "Log.h"
#include "Scene.h"

namespace jardin {

SceneLoader* SceneLoader::instance() {
    static SceneLoader* loader = [] {
        auto* l = new SceneLoader;
        QQmlEngine::setObjectOwnership(l, QQmlEngine::CppOwnership);
        return l;
    }();
    return loader;
}

void SceneLoader::registerScene(const QString& name, const QUrl& url) {
    scenes_.insert(name, url);
}

void SceneLoader::load(const QString& name) {
    if (!scenes_.contains(name))
        qCWarning(lcRuntime) << "Unknown scene" << name;
    pending_ = name;
    emit sceneRequested(name);
    QTimer::singleShot(0, this, [this, name] {
        if (pending_ != name)
            return;
        loadNow(name);
    });
}

void SceneLoader::loadNow(const QString& name) {
    pending_.clear();
    // The Loader deletes the old scene's objects only after it created the new ones: the old
    // components leave the registry now, so none of them is found or runs any more.
    Scene::end();
    // Loading the same scene again reloads it: the Loader sees an empty source in between.
    if (name_ == name) {
        name_.clear();
        emit sceneChanged();
    }
    name_ = name;
    qCInfo(lcRuntime) << "Scene" << name;
    emit sceneChanged();
}

}  // namespace jardin
