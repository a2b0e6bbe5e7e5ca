#pragma once

#include <QString>
#include <QUrl>

#include "runtime/Component.h"

namespace jardin {

// The video scene: plays one video full screen with the platform's player; its back control
// returns to the family scene.
class VideoSceneManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // The video the scene plays, given by the control that opened the scene.
    Q_PROPERTY(QUrl videoURL READ videoURL CONSTANT)
  public:
    explicit VideoSceneManager(QObject* parent = nullptr) : Component(parent) {}

    static inline const QString kSceneName = QStringLiteral("VideoScene");

    // Switches to the video scene through the family scene's control, which plays `url` there;
    // false when the active scene has no such control.
    static bool PlayInVideoScene(const QString& url);

    static QUrl videoURL();

    // Returns to the family scene, which lets the logged-in user in without credentials.
    Q_INVOKABLE void LoadMainScene();

  private:
    // Outlives the scene switch, like the session's values.
    static inline QString videoToPlay_;
};

}  // namespace jardin
