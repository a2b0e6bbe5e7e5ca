#include "TeacherTopBarManager.h"

#include "AutoLoginController.h"
#include "LoginManager.h"
#include "PanelObject.h"
#include "SessionLogout.h"
#include "SessionRenewal.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "services/SessionExpiry.h"

namespace jardin {

TeacherTopBarManager::TeacherTopBarManager(QObject* parent) : Component(parent) {
    connect(&SessionExpiry::instance(), &SessionExpiry::expired, this,
            &TeacherTopBarManager::OnSessionExpired);
}

void TeacherTopBarManager::LoadScene(const QString& sceneToLoad) {
    SceneLoader::instance()->load(sceneToLoad);
}

void TeacherTopBarManager::Logout(const QString& sceneToLoad) {
    SessionLogout::End();
    AutoLoginController::performAutoLogin = false;
    SceneLoader::instance()->load(sceneToLoad);
}

bool TeacherTopBarManager::administrator() const {
    return AutoLoginController::isAdministrator();
}

void TeacherTopBarManager::OnSessionExpired() {
    if (AutoLoginController::UserToken().isEmpty() || routines.count() > 0)
        return;
    SessionRenewal::EndExpiredSession(this);
    routines.start(RenewSessionRoutine());
}

Routine TeacherTopBarManager::RenewSessionRoutine() {
    const bool renewed = co_await SessionRenewal::RenewWithRememberedCredentials();
    // A family's remembered account does not belong in this scene: it enters the family's.
    if (renewed && !LoginManager::ShoulLoadTeacherScenes(AutoLoginController::UserRole())) {
        AutoLoginController::performAutoLogin = true;
        SceneLoader::instance()->load("AppScene");
        co_return;
    }
    if (renewed) {
        // The panel that was shown loads again what its stopped routines were loading.
        for (PanelObject* panel : Scene::findAll<PanelObject>()) {
            if (panel->viewObject() && panel->viewObject()->active()) {
                panel->SetPanelStatus(false);
                panel->SetPanelStatus(true);
            }
        }
        co_return;
    }
    SessionRenewal::expiredNoticePending = true;
    Logout("AppScene");
}

}  // namespace jardin
