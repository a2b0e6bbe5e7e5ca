/*
 * Builds a small login scene in plain C++ and leaves it one step short of running. The constructor
 * sets the starting state, completes the surrounding parts and then binds them to a new login
 * controller by property name. A test can still change fields or stored values at that point. Only
 * completeLogin() sets the controller going.
 */
#include "LoginScene.h"

namespace jardin::test {

LoginScene::LoginScene() {
    wallView.setActive(false);
    familyBars.setActive(false);
    loginPanel.setPanelID("login");
    loginPanel.setViewObject(&loginView);
    wallPanel.setPanelID("wall");
    wallPanel.setViewObject(&wallView);
    navigation.setPanelObjects({&loginPanel, &wallPanel});
    alertPanel.setAlertPanelDescTMP(&alertPanelText);
    alertPanel.setPanelAnimator(&alertPanelAnimator);
    alertLabel.setActive(false);
    remember.setIsOn(true);
    for (Component* c : std::initializer_list<Component*>{&loginPanel, &wallPanel, &navigation,
                                                          &alertPanel, &firebase, &notifications})
        c->complete();

    login = std::make_unique<LoginManager>();
    // setProperty() does not stop on a name the controller lacks but adds a dynamic property, so a
    // misspelt name would leave the field unbound without an error.
    login->setProperty("emailInput", QVariant::fromValue(&email));
    login->setProperty("passInput", QVariant::fromValue(&pass));
    login->setProperty("alertTMP", QVariant::fromValue(&alertLabel));
    login->objectsToActivateOnLogin().append(&familyBars);
    login->objectsToDeactivateOnLogout().append(&familyBars);
    login->setProperty("loginButton", QVariant::fromValue(&loginButton));
    login->setProperty("rememberPassToggle", QVariant::fromValue(&remember));
    login->setProperty("panelNavigationManager", QVariant::fromValue(&navigation));
    login->setProperty("alertPanel", QVariant::fromValue(&alertPanel));
    login->setProperty("firebaseController", QVariant::fromValue(&firebase));
    loginButton.onClick().add([this] { login->Login(); });
}

LoginScene::~LoginScene() {
    // The controller points to the other members, so it goes before them.
    login.reset();
}

void LoginScene::completeLogin() {
    login->complete();
}

}  // namespace jardin::test
