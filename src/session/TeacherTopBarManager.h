#pragma once

#include "runtime/Component.h"

namespace jardin {

// Scene switches of the staff scene.
class TeacherTopBarManager : public Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit TeacherTopBarManager(QObject* parent = nullptr) : Component(parent) {}

    Q_INVOKABLE void LoadScene(const QString& sceneToLoad);
    // Leaves the staff scene so that the family scene opens on its login panel.
    Q_INVOKABLE void Logout(const QString& sceneToLoad);
};

}  // namespace jardin
