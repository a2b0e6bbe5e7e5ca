#pragma once

#include "runtime/Component.h"

namespace jardin {

// Scene switches of the staff scene, and what an expired session leads to there: a renewal with
// the remembered credentials in place (the panels and what their forms hold stay), or else the
// family scene's login panel with the reason.
class TeacherTopBarManager : public Component {
    Q_OBJECT
    QML_ELEMENT
    // The signed-in user is an administrator: the staff frame shows "Nueva cuenta".
    Q_PROPERTY(bool administrator READ administrator CONSTANT)
  public:
    explicit TeacherTopBarManager(QObject* parent = nullptr);

    Q_INVOKABLE void LoadScene(const QString& sceneToLoad);
    // Leaves the staff scene so that the family scene opens on its login panel.
    Q_INVOKABLE void Logout(const QString& sceneToLoad);

    void OnSessionExpired();

    bool administrator() const;

  private:
    Routine RenewSessionRoutine();
};

}  // namespace jardin
