#include "LoginManager.h"

#include <exception>
#include <utility>

#include "FirebaseController.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "services/Call.h"
#include "services/SessionExpiry.h"
#include "services/WebServicesUtility.h"
#include "session/AutoLoginController.h"
#include "session/NotificationsCheck.h"
#include "session/PanelNavigationManager.h"
#include "session/SessionLogout.h"
#include "session/SessionRenewal.h"
#include "ui/AlertPanel.h"

#include "session/SessionLog.h"

namespace jardin {

namespace {

// Credential writes outlive the login panel: a staff login leaves the scene right away.
Routines& loginDataRoutines() {
    // Allocated once and not deleted, so a write still pending at process exit is not destroyed
    // with the static objects.
    static auto* routines = new Routines;
    return *routines;
}

}  // namespace

LoginManager::LoginManager(QObject* parent) : Component(parent) {}

LoginManager::~LoginManager() {
    // The submit handlers capture this object, so they are removed from the inputs that still
    // exist. An input destroyed earlier reads as null and is skipped.
    for (const auto& listener : enterListeners_)
        if (listener.input)
            listener.input->onSubmit().remove(listener.id);
}

void LoginManager::awake() {
    listenToEnter(emailInput_);
    listenToEnter(passInput_);
    connect(&SessionExpiry::instance(), &SessionExpiry::expired, this,
            &LoginManager::OnSessionExpired);
    if (loginView_)
        loginView_->setActive(false);
    // A scene loaded with a session held is that user's.
    if (!AutoLoginController::UserToken().isEmpty())
        enteredUser_ = AutoLoginController::UserID();
    if (AutoLoginController::performAutoLogin && !loginView_)
        OnSuccefullLogin(std::nullopt);
}

void LoginManager::start() {
    routines.start(LoadRememberedCredentialsRoutine());
}

void LoginManager::OnSessionExpired() {
    if (AutoLoginController::UserToken().isEmpty())
        return;  // nobody signed in, or a refusal of the session already ended
    const QString shown =
        panelNavigationManager_ ? panelNavigationManager_->GetActivePanelID() : QString();
    if (!shown.isEmpty() && shown != QLatin1String("login"))
        resumePanel_ = shown;
    // Over its panels, they keep their state and their routines: what fails meanwhile shows as
    // failed, and what repeats works again once signed in. Under the login panel everything
    // stops.
    if (loginView_)
        AutoLoginController::setUserToken(QString());
    else
        SessionRenewal::EndExpiredSession(this);
    routines.stopAll();
    pendingLogin_.reset();
    if (loginButton_)
        loginButton_->setInteractable(true);
    OnLogout();
    ShowLoginAlert(SessionExpiry::kExpiredText);
}

// The id is kept with the input because the destructor needs both to remove the handler. A missing
// input is ignored.
void LoginManager::listenToEnter(TextInput* input) {
    if (!input)
        return;
    const int id = input->onSubmit().add([this] { OnEnterPressed(); });
    enterListeners_.push_back({input, id});
}

bool LoginManager::askingForLogin() const {
    if (loginView_)
        return loginView_->active();
    return panelNavigationManager_ && panelNavigationManager_->GetActivePanelID() == "login";
}

void LoginManager::OnEnterPressed() {
    if (!askingForLogin())
        return;
    // Enter pressed again while the same texts are on their way sends nothing more.
    const LoginRequest typed = GetLoginRequest();
    if (pendingLogin_ && pendingLogin_->email == typed.email &&
        pendingLogin_->password == typed.password)
        return;
    Login();
}

Routine LoginManager::LoadRememberedCredentialsRoutine() {
    // The texts are noted before the first wait, so the later comparison can tell whether the user
    // has typed in the meantime.
    const QString emailOnFirstFrame = emailInput_ ? emailInput_->text() : QString();
    const QString passOnFirstFrame = passInput_ ? passInput_->text() : QString();
    auto settings = [] { return &Platform::instance().settings(); };
    auto credentials = [] { return &Platform::instance().credentials(); };
    // Moves a password left in the settings to the credential store. A non-empty password already
    // in the store wins over the old one. The settings entry is removed only once the store holds
    // a password; after a failed write it stays, and the move is tried again the next time this
    // routine runs.
    if (settings()->contains(kPassKey)) {
        const QString legacy = settings()->value(kPassKey).toString();
        const auto stored = co_await credentials()->read(kPassKey);
        bool moved = stored && !stored->isEmpty();
        if (!moved)
            moved = co_await credentials()->write(kPassKey, legacy);
        if (moved) {
            settings()->remove(kPassKey);
            settings()->sync();
        } else {
            qCWarning(lcSession)
                << "could not move the remembered password to the credential store";
        }
    }
    const QString email = settings()->value(kEmailKey).toString();
    const QString pass = (co_await credentials()->read(kPassKey)).value_or(QString());
    // The credential store answers asynchronously: a field typed into meanwhile keeps its text.
    if (emailInput_ && emailInput_->text() == emailOnFirstFrame)
        emailInput_->setText(email);
    if (passInput_ && passInput_->text() == passOnFirstFrame)
        passInput_->setText(pass);
    // The toggle is switched off only when nothing at all is remembered; with just one of the two
    // texts present it keeps its state.
    if (email.isEmpty() && pass.isEmpty() && rememberPassToggle_)
        rememberPassToggle_->setIsOn(false);
}

void LoginManager::Login() {
    if (loginButton_)
        loginButton_->setInteractable(false);
    // Ends an earlier attempt, a renewal or a credential load still running, so that none of them
    // can finish in the middle of this login. It must come before the new routine is started.
    routines.stopAll();
    pendingLogin_ = GetLoginRequest();
    routines.start(LoginRutine());
}

Routine LoginManager::LoginRutine() {
    if (alertTMP_)
        alertTMP_->setActive(false);
    std::optional<WebRequest> request;
    try {
        request = WebServicesUtility::GetPostWebRequest(GameServices::login,
                                                        encodeJson(GetLoginRequest(), true), false);
    } catch (const std::exception& error) {
        qCWarning(lcSession) << "login is not configured:" << error.what();
    }
    if (request) {
        const auto result = co_await call<LoginResponse>(*request);
        using Outcome = CallResult<LoginResponse>::Outcome;
        switch (result.outcome) {
            case Outcome::TransportError:
            case Outcome::HttpError:
                qCWarning(lcSession).noquote() << "login request failed:" << result.response.url;
                HandleServiceError(result.response);
                break;
            case Outcome::EnvelopeErrors:
            case Outcome::NoOperations:  // not the envelope, or one without the login's result
            case Outcome::NoData:
                ShowLoginAlert(kServiceErrorText);
                break;
            case Outcome::Data:
                if (result.data()->success && !result.data()->jwt.isEmpty())
                    OnSuccefullLogin(result.envelope);
                else if (result.data()->success)
                    ShowLoginAlert(kServiceErrorText);  // no token: no session to enter
                else
                    ShowLoginAlert(result.data()->message);
                break;
        }
    }
    pendingLogin_.reset();
    if (loginButton_)
        loginButton_->setInteractable(true);
}

void LoginManager::OnSuccefullLogin(
    const std::optional<WebServiceOperation<LoginResponse>>& loginResponse) {
    if (loginResponse) {
        const LoginResponse data =
            loginResponse->operations->first().data.value_or(LoginResponse{});
        AutoLoginController::setSession(data.jwt, data.id, data.role);
        if (firebaseController_)
            firebaseController_->UploadToken();
        // What the panels hold (what was typed, picked and shown) is the previous user's: another
        // user enters a scene of their own; the same one carries on where they were.
        const bool anotherUser = enteredUser_ != 0 && enteredUser_ != data.id;
        if (loginView_ && !anotherUser) {
            loginView_->setActive(false);
            rememberCredentials();
            return;
        }
        if (ShoulLoadTeacherScenes(data.role)) {
            SceneLoader::instance()->load("CreatePostScene");
            rememberCredentials();
            return;
        }
        if (anotherUser) {
            AutoLoginController::performAutoLogin = true;
            SceneLoader::instance()->load("AppScene");
            rememberCredentials();
            return;
        }
    }
    enteredUser_ = AutoLoginController::UserID();
    if (auto* notifications = Scene::find<NotificationsCheck>())
        notifications->StartNotificationsCheck("false");
    setActive(objectsToActivateOnLogin_, true);
    if (panelNavigationManager_)
        panelNavigationManager_->ShowPanel(
            resumePanel_.isEmpty() ? QStringLiteral("wall") : std::exchange(resumePanel_, {}));
    if (loginResponse)
        rememberCredentials();
}

void LoginManager::rememberCredentials() {
    // With the toggle off the remembered credentials are left as they are.
    if (rememberPassToggle_ && rememberPassToggle_->isOn())
        ChangeLoginData(emailInput_ ? emailInput_->text() : QString(),
                        passInput_ ? passInput_->text() : QString());
}

void LoginManager::OnLogout() {
    SessionLogout::End();
    if (loginView_)
        loginView_->setActive(true);
    setActive(objectsToDeactivateOnLogout_, false);
    if (panelNavigationManager_)
        panelNavigationManager_->ShowPanel("login");
    if (auto* notifications = Scene::find<NotificationsCheck>())
        notifications->StopNotificationsCheck();
}

// The alert panel gets the full message and the label a clipped one. The label is filled before
// OnLoginError makes it visible, so it does not appear with an old text.
void LoginManager::ShowLoginAlert(const QString& alertMessage) {
    if (alertPanel_)
        alertPanel_->ShowAlertPanel(alertMessage);
    if (alertTMP_)
        alertTMP_->setText(AlertPanel::clipped(alertMessage));
    OnLoginError();
}

void LoginManager::HandleServiceError(const WebResponse& www) {
    if (www.isNetworkError())
        ShowLoginAlert(kNetworkErrorText);
    else if (www.isHttpError())
        ShowLoginAlert(kHttpErrorText);
    else
        ShowLoginAlert(QString());
}

void LoginManager::OnLoginError() {
    if (alertTMP_)
        alertTMP_->setActive(true);
}

// A missing input counts as an empty text. OnEnterPressed compares this result with the pending
// attempt, so both must be built here in the same way.
LoginRequest LoginManager::GetLoginRequest() const {
    return {emailInput_ ? emailInput_->text() : QString(),
            passInput_ ? passInput_->text() : QString()};
}

// Everything except "parent" counts as staff: "Parent" goes to the family panels, while "teacher",
// "admin" and an empty role go to the staff scene.
bool LoginManager::ShoulLoadTeacherScenes(const QString& role) {
    return role.compare(QLatin1String("parent"), Qt::CaseInsensitive) != 0;
}

// Both texts are required, so a half-filled form cannot overwrite or erase a remembered pair.
void LoginManager::ChangeLoginData(const QString& email, const QString& pass) {
    if (email.isEmpty() || pass.isEmpty())
        return;
    loginDataRoutines().start(ChangeLoginDataRoutine(email, pass));
}

bool LoginManager::isSavingLoginData() {
    return loginDataRoutines().count() > 0;
}

Routine LoginManager::ChangeLoginDataRoutine(QString email, QString pass) {
    const auto storedPass = co_await Platform::instance().credentials().read(kPassKey);
    auto& settings = Platform::instance().settings();
    // Nothing is written when both values are unchanged. A password that could not be read counts
    // as changed, so the pair is stored again.
    if (email == settings.value(kEmailKey).toString() && storedPass && pass == *storedPass)
        co_return;
    settings.setValue(kEmailKey, email);
    settings.sync();
    if (co_await Platform::instance().credentials().write(kPassKey, pass))
        qCInfo(lcSession) << "remembered credentials updated";
    else
        qCWarning(lcSession) << "could not store the remembered password";
}

void LoginManager::setActive(const QList<ViewObject*>& objects, bool active) {
    for (ViewObject* object : objects)
        if (object)
            object->setActive(active);
}

// The property points at the member list itself, so entries declared in QML go straight into it
// without a setter or a change signal.
QQmlListProperty<ViewObject> LoginManager::activateOnLoginList() {
    return {this, &objectsToActivateOnLogin_};
}

QQmlListProperty<ViewObject> LoginManager::deactivateOnLogoutList() {
    return {this, &objectsToDeactivateOnLogout_};
}

}  // namespace jardin
