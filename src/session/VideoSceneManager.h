#pragma once

#include "runtime/Component.h"

namespace jardin {

// The back control of the video scene.
class VideoSceneManager : public Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit VideoSceneManager(QObject* parent = nullptr) : Component(parent) {}

    // Returns to the family scene, which lets the logged-in user in without credentials.
    Q_INVOKABLE void LoadMainScene();
};

}  // namespace jardin
