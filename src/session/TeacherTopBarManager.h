#pragma once

#include "runtime/Component.h"

namespace jardin {

// Scene switches of the staff scene. An expired session is signed in again over the scene's
// panels (SignInSheet), so that what their forms hold stays.
class TeacherTopBarManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // The signed-in user is an administrator: the staff frame shows "Nueva cuenta".
    Q_PROPERTY(bool administrator READ administrator CONSTANT)
  public:
    explicit TeacherTopBarManager(QObject* parent = nullptr);

    void LoadScene(const QString& sceneToLoad);
    // Leaves the staff scene so that the family scene opens on its login panel.
    Q_INVOKABLE void Logout(const QString& sceneToLoad);

    bool administrator() const;
};

}  // namespace jardin
