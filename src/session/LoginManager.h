#pragma once

#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <optional>

#include "LoginRecords.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/Toggle.h"
#include "services/Envelope.h"
#include "services/WebClient.h"
#include "session/FirebaseController.h"
#include "session/PanelNavigationManager.h"
#include "ui/AlertPanel.h"

namespace jardin {

// The login panel: signs in with e-mail and password, keeps the session, routes families to the
// wall and staff to their scene, and remembers the credentials on the device when asked to.
class LoginManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextInput* emailInput MEMBER emailInput_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextInput* passInput MEMBER passInput_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* alertTMP MEMBER alertTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        QQmlListProperty<jardin::ViewObject> objectsToActivateOnLogin READ activateOnLoginList)
    Q_PROPERTY(QQmlListProperty<jardin::ViewObject> objectsToDeactivateOnLogout READ
                   deactivateOnLogoutList)
    Q_PROPERTY(jardin::Button* loginButton MEMBER loginButton_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Toggle* rememberPassToggle MEMBER rememberPassToggle_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::PanelNavigationManager* panelNavigationManager MEMBER panelNavigationManager_
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::FirebaseController* firebaseController MEMBER firebaseController_ NOTIFY
                   bindingsChanged)
    // A scene without a login panel (the staff scene) signs in again over its panels: this view
    // is shown while the user must sign in, and the panels and their forms stay beneath it.
    Q_PROPERTY(jardin::ViewObject* loginView MEMBER loginView_ NOTIFY bindingsChanged)
  public:
    static constexpr auto kNetworkErrorText =
        "Ha ocurrido un error, porfavor comprueba tu coneziíón a internet";
    static constexpr auto kHttpErrorText =
        "No se ha podido comunicar con el servidor, intente en un momento o póngase en contacto "
        "con soporte";
    static constexpr auto kServiceErrorText = "Error en servicio de login";
    // Keys of the remembered credentials: "email" in the settings, the password in the
    // credential store; "pass" in the settings is where an earlier version kept the password.
    static constexpr auto kEmailKey = "email";
    static constexpr auto kPassKey = "pass";

    explicit LoginManager(QObject* parent = nullptr);
    ~LoginManager() override;

    Q_INVOKABLE void Login();
    void OnSuccefullLogin(const std::optional<WebServiceOperation<LoginResponse>>& loginResponse);
    Q_INVOKABLE void OnLogout();
    void ShowLoginAlert(const QString& alertMessage);
    void HandleServiceError(const WebResponse& www);
    void OnLoginError();
    LoginRequest GetLoginRequest() const;
    static bool ShoulLoadTeacherScenes(const QString& role);
    static void ChangeLoginData(const QString& email, const QString& pass);
    // True while a change of the remembered credentials is still being written.
    static bool isSavingLoginData();

    // The Enter key in one of the login fields.
    void OnEnterPressed();
    // The session was refused and could not be renewed: back to the login panel, with the
    // reason; what the panels hold stays, and signing in again as the same user returns to the
    // panel that was shown.
    void OnSessionExpired();

    QList<ViewObject*>& objectsToActivateOnLogin() { return objectsToActivateOnLogin_; }
    QList<ViewObject*>& objectsToDeactivateOnLogout() { return objectsToDeactivateOnLogout_; }

  signals:
    void bindingsChanged();

  protected:
    void awake() override;
    void start() override;

  private:
    Routine LoginRutine();
    Routine LoadRememberedCredentialsRoutine();
    static Routine ChangeLoginDataRoutine(QString email, QString pass);
    void listenToEnter(TextInput* input);
    void rememberCredentials();
    // The login panel or the login view is shown.
    bool askingForLogin() const;
    static void setActive(const QList<ViewObject*>& objects, bool active);
    QQmlListProperty<ViewObject> activateOnLoginList();
    QQmlListProperty<ViewObject> deactivateOnLogoutList();

    TextInput* emailInput_ = nullptr;
    TextInput* passInput_ = nullptr;
    TextLabel* alertTMP_ = nullptr;
    QList<ViewObject*> objectsToActivateOnLogin_;
    QList<ViewObject*> objectsToDeactivateOnLogout_;
    Button* loginButton_ = nullptr;
    Toggle* rememberPassToggle_ = nullptr;
    PanelNavigationManager* panelNavigationManager_ = nullptr;
    AlertPanel* alertPanel_ = nullptr;
    FirebaseController* firebaseController_ = nullptr;
    ViewObject* loginView_ = nullptr;

    struct EnterListener {
        QPointer<TextInput> input;
        int id;
    };
    QList<EnterListener> enterListeners_;
    std::optional<LoginRequest> pendingLogin_;  // the texts of the attempt under way
    QString resumePanel_;     // the panel shown when the session expired; entered on the next login
    qint32 enteredUser_ = 0;  // the user the scene's panels were entered for (0: none)
};

}  // namespace jardin
