#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

namespace jardin {

// Which scene is shown. The main window's Loader follows `sceneUrl`; a switch first ends the old
// scene's components (Scene::end()), then the Loader replaces its QML tree.
class SceneLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString sceneName READ sceneName NOTIFY sceneChanged)
    Q_PROPERTY(QUrl sceneUrl READ sceneUrl NOTIFY sceneChanged)
  public:
    static SceneLoader* instance();
    static SceneLoader* create(QQmlEngine*, QJSEngine*) { return instance(); }

    void registerScene(const QString& name, const QUrl& url);
    // Switches on the next turn of the event loop, so the caller finishes first.
    Q_INVOKABLE void load(const QString& name);
    // Switches now (start-up).
    void loadNow(const QString& name);

    QString sceneName() const { return name_; }
    QUrl sceneUrl() const { return scenes_.value(name_); }
    QString pendingScene() const { return pending_; }

  signals:
    void sceneChanged();
    void sceneRequested(const QString& name);

  private:
    SceneLoader() = default;
    QHash<QString, QUrl> scenes_;
    QString name_;
    QString pending_;
};

}  // namespace jardin
