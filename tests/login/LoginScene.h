#pragma once

#include <memory>

#include "notifications/NotificationsManager.h"
#include "runtime/view/Animator.h"
#include "session/FirebaseController.h"
#include "session/LoginManager.h"
#include "session/PanelNavigationManager.h"
#include "session/PanelObject.h"
#include "ui/AlertPanel.h"

namespace jardin::test {

// The family scene's login set-up built as AppScene.qml builds it: a login panel and a wall
// panel, the navigation, the alert panel, the push registration, the notification controller and
// the login controller with its bindings.
struct LoginScene {
    LoginScene();
    ~LoginScene();

    // Configures the login controller (its creation in the scene).
    void completeLogin();

    ViewObject loginView;
    ViewObject wallView;
    ViewObject familyBars;
    PanelObject loginPanel;
    PanelObject wallPanel;
    PanelNavigationManager navigation;
    TextLabel alertPanelText;
    Animator alertPanelAnimator;
    AlertPanel alertPanel;
    FirebaseController firebase;
    NotificationsManager notifications;
    TextInput email;
    TextInput pass;
    TextLabel alertLabel;
    Toggle remember;
    Button loginButton;
    std::unique_ptr<LoginManager> login;
};

}  // namespace jardin::test
