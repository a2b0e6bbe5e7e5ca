// The login controller against the demo backend over loopback, with the real credential store.

#include <QSignalSpy>
#include <QtTest>

#include "DemoServer.h"
#include "LogRecorder.h"
#include "LoginScene.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"
#include "services/NetworkLimits.h"
#include "session/AutoLoginController.h"
#include "session/SessionLogout.h"
#include "ui/AlertPanel.h"

using namespace jardin;
using jardin::server::DemoServer;

namespace {

// The two accounts take different ways after login: the family ends on the wall panel, the teacher
// causes a request for the staff scene.
constexpr auto kFamily = "familia.gomez@jardin.demo";
constexpr auto kTeacher = "maestra.ana@jardin.demo";
constexpr auto kPassword = "jardin123";
// init() puts this token in place for each test, so uploads can be compared with it and the log
// searched for it.
constexpr auto kPushToken = "push-token-of-this-device";

}  // namespace

class TestLoginManager : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void familyLoginEntersTheWall();
    void staffLoginLoadsTheStaffSceneAndRemembers();
    void wrongPasswordShowsTheBackendMessage();
    void failedRequestShowsItsText_data();
    void failedRequestShowsItsText();
    void configurationErrorSendsNothingAndLetsTryAgain_data();
    void configurationErrorSendsNothingAndLetsTryAgain();
    void envelopeErrorShowsTheServiceError();
    void answersThatAreNoLogin_data();
    void answersThatAreNoLogin();
    void repeatedEnterSendsOneLogin();
    void enterOnlyActsOnTheLoginPanel();
    void secondLoginAbandonsTheFirst();
    void sameCredentialsWriteNothing();
    void emptyTextsNeverOverwrite_data();
    void emptyTextsNeverOverwrite();
    void rememberOffKeepsTheRememberedCredentials();
    void firstStartShowsEmptyFieldsAndToggleOff();
    void rememberedCredentialsFillTheFields();
    void typedTextSurvivesALateCredentialStore();
    void legacyPasswordMovesToTheCredentialStore_data();
    void legacyPasswordMovesToTheCredentialStore();
    void autoLoginEntersWithoutRequests();
    void logoutReturnsToTheLoginPanel();
    void roleDecidesTheScene_data();
    void roleDecidesTheScene();

  private:
    QString storedPassword();
    void storePassword(const QString& password);
    void removeStoredPassword();
    void login(test::LoginScene& scene, const QString& email, const QString& password);
    int requestsTo(const std::string& operation) const;
    void waitForCredentialWrites();

    std::unique_ptr<DemoServer> server_;
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<test::LogRecorder> log_;
};

void TestLoginManager::initTestCase() {
    log_ = std::make_unique<test::LogRecorder>();
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    // The address is known only once the server runs, so the services are pointed at it after the
    // start.
    test::ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
}

void TestLoginManager::init() {
    // The platform comes first, because removing the password below waits through its frames.
    platform_ = std::make_unique<test::TestPlatform>();
    // The credential store is the real one and keeps its content beyond a test, so a password left
    // by an earlier test is removed explicitly.
    removeStoredPassword();
    // Delays, failures and malformed answers stay set on the shared server until they are cleared.
    server_->clearHooks();
    server_->clearReceivedRequests();
    // The session values are static and would pass from one test to the next.
    AutoLoginController::setUserToken(QString());
    AutoLoginController::setUserID(0);
    AutoLoginController::performAutoLogin = false;
    FirebaseController::setFCMToken(kPushToken);
    // The push client of this build hands out the token kept in the settings.
    Platform::instance().settings().setValue("pushRegistrationToken", kPushToken);
    // Cleared last, so that lines caused by this preparation are not taken for lines of the test.
    log_->clear();
}

void TestLoginManager::cleanup() {
    // Writes still under way use the platform, so they must end before it is destroyed.
    waitForCredentialWrites();
    // Undoes the redirection of tests that pointed the services at a stub or a stopped server.
    test::ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
    platform_.reset();
}

// Reads the password directly from the store, past the login controller. A missing password and an
// empty one both come back as an empty string.
QString TestLoginManager::storedPassword() {
    // The outer optional tells whether the read has finished, the inner one whether a password was
    // found.
    std::optional<std::optional<QString>> out;
    Routines routines;
    // The lambda captures nothing, because it is gone at the end of this statement while the
    // coroutine may still be suspended. Parameters are kept in the coroutine's frame, and the
    // reference leads to a local that is still alive during the wait.
    routines.start([](std::optional<std::optional<QString>>& result) -> Routine {
        result = co_await Platform::instance().credentials().read("pass");
    }(out));
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a string. The small lambda takes that return. After a time-out the code goes on and yields
    // an empty string.
    [&] { QVERIFY(platform_->waitFor([&] { return out.has_value(); })); }();
    return out && *out ? **out : QString();
}

void TestLoginManager::storePassword(const QString& password) {
    std::optional<bool> written;
    Routines routines;
    // The password is passed by value so that the coroutine holds its own copy across the wait.
    // Only the result goes back by reference.
    routines.start([](QString secret, std::optional<bool>& result) -> Routine {
        result = co_await Platform::instance().credentials().write("pass", secret);
    }(password, written));
    // Two separate checks: first that the write ended at all, then that it succeeded.
    QVERIFY(platform_->waitFor([&] { return written.has_value(); }));
    QVERIFY(*written);
}

void TestLoginManager::removeStoredPassword() {
    bool done = false;
    Routines routines;
    // Only the end of the removal is recorded. Its result is not looked at, since there may have
    // been nothing to remove.
    routines.start([](bool& finished) -> Routine {
        co_await Platform::instance().credentials().remove("pass");
        finished = true;
    }(done));
    QVERIFY(platform_->waitFor([&] { return done; }));
}

// Performs one whole attempt, successful or not, on a scene that has been completed. A failed
// check in here only leaves this helper, and the calling test goes on.
void TestLoginManager::login(test::LoginScene& scene, const QString& email,
                             const QString& password) {
    scene.email.setText(email);
    scene.pass.setText(password);
    scene.loginButton.click();
    // The button must be blocked as soon as click() returns, before any frame has run. Its release
    // then marks the end of the attempt, whatever the outcome.
    QVERIFY(!scene.loginButton.interactable());
    QVERIFY(platform_->waitFor([&] { return scene.loginButton.interactable(); }));
}

// Counts what has reached the server since init() cleared the list. A request that is still on its
// way is not included, so tests that expect none wait a little first.
int TestLoginManager::requestsTo(const std::string& operation) const {
    int count = 0;
    for (const auto& request : server_->receivedRequests())
        count += request.operation == operation ? 1 : 0;
    return count;
}

void TestLoginManager::waitForCredentialWrites() {
    // The question goes to the class and not to one controller, so it also works after the scene
    // of a test has been destroyed.
    QVERIFY(platform_->waitFor([] { return !LoginManager::isSavingLoginData(); }));
}

void TestLoginManager::familyLoginEntersTheWall() {
    test::LoginScene scene;
    scene.completeLogin();
    login(scene, kFamily, kPassword);

    QVERIFY(!AutoLoginController::UserToken().isEmpty());
    QVERIFY(AutoLoginController::UserID() > 0);
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
    QVERIFY(scene.familyBars.active());
    QVERIFY(!scene.loginView.active());
    QVERIFY(scene.notifications.isChecking());
    // The value is a text and not a flag: it is "false" once a family has entered, and empty where
    // checking never began, as after a staff login.
    QCOMPARE(scene.notifications.checkValue(), QString("false"));
    // login() returns when the button is released, and the first poll may reach the server later.
    QVERIFY(platform_->waitFor([&] { return requestsTo("getNotificationsRead") == 1; }));
    QVERIFY(!scene.alertLabel.active());

    const auto requests = server_->receivedRequests();
    // Login must be the very first request. It carries just the two fields and no authorization,
    // since there is no session yet.
    QCOMPARE(requests.front().operation, std::string("login"));
    QCOMPARE(requests.front().fields, (std::vector<std::string>{"email", "password"}));
    QVERIFY(requests.front().authScheme.empty());

    // The push token is uploaded separately and may arrive after the login has ended.
    QVERIFY(platform_->waitFor([&] { return !server_->pushTokensFor(kFamily).empty(); }));
    QCOMPARE(server_->pushTokensFor(kFamily).front(), std::string(kPushToken));
    // The server assigns the upload to the account that has just signed in, so the request was
    // made with the new session.
    for (const auto& request : server_->receivedRequests())
        if (request.operation == "firebaseFCM")
            QCOMPARE(request.user, std::string(kFamily));
    // Secrets must not appear in any log line. This comes last so that lines from the login, the
    // polling and the upload are all covered. The session token was checked not to be empty above,
    // as an empty text would be found in every line.
    for (const QString& line : log_->lines()) {
        QVERIFY(!line.contains(kPassword));
        QVERIFY(!line.contains(kPushToken));
        QVERIFY(!line.contains(AutoLoginController::UserToken()));
    }
}

void TestLoginManager::staffLoginLoadsTheStaffSceneAndRemembers() {
    // The spy must exist before the login, because the scene is requested while login() is still
    // waiting.
    QSignalSpy requested(SceneLoader::instance(), &SceneLoader::sceneRequested);
    test::LoginScene scene;
    scene.completeLogin();
    QVERIFY(platform_->waitFor([&] { return !scene.remember.isOn(); }));  // nothing remembered
    // Set again only after the load has ended, because the load switches the toggle off when
    // nothing is remembered.
    scene.remember.setIsOn(true);
    login(scene, kTeacher, kPassword);

    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.front().front().toString(), QString("CreatePostScene"));
    QVERIFY(!AutoLoginController::UserToken().isEmpty());
    // Staff leave through the scene request, so the panels of this scene stay as they were.
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
    QVERIFY(!scene.notifications.isChecking());
    QCOMPARE(scene.notifications.checkValue(), QString());
    QVERIFY(!scene.familyBars.active());
    QVERIFY(platform_->waitFor([&] { return requestsTo("firebaseFCM") == 1; }));

    // The two values are kept in different places: the e-mail in the settings, the password in the
    // credential store alone. Both are read only after the write has ended.
    waitForCredentialWrites();
    QCOMPARE(Platform::instance().settings().value("email").toString(), QString(kTeacher));
    QCOMPARE(storedPassword(), QString(kPassword));
    QVERIFY(!Platform::instance().settings().contains("pass"));
    QVERIFY(log_->lines().contains("remembered credentials updated"));
}

void TestLoginManager::wrongPasswordShowsTheBackendMessage() {
    // A token from before the attempt shows that a refusal leaves an existing session as it is and
    // does not clear it.
    AutoLoginController::setUserToken("earlier-session");
    test::LoginScene scene;
    scene.completeLogin();
    login(scene, kFamily, "otra-clave");

    // This text comes from the server, unlike the fixed texts for failed requests, and appears in
    // both the label and the alert panel.
    const QString message = "Correo o contraseña incorrectos";
    QCOMPARE(scene.alertLabel.text(), message);
    QVERIFY(scene.alertLabel.active());
    QCOMPARE(scene.alertPanelText.text(), message);
    QVERIFY(scene.alertPanelAnimator.getBool("active"));
    QVERIFY(scene.loginButton.interactable());
    QCOMPARE(AutoLoginController::UserToken(), QString("earlier-session"));
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
    QCOMPARE(requestsTo("firebaseFCM"), 0);
}

void TestLoginManager::failedRequestShowsItsText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const QString httpError = QStringLiteral(
        "No se ha podido comunicar con el servidor, intente en un momento o póngase en contacto "
        "con soporte");
    const QString networkError =
        QStringLiteral("Ha ocurrido un error, porfavor comprueba tu coneziíón a internet");
    QTest::newRow("HTTP 500") << 500 << httpError;
    QTest::newRow("HTTP 404") << 404 << httpError;
    QTest::newRow("server stopped") << 0 << networkError;
    QTest::newRow("no answer within the time-out") << -1 << networkError;
}

void TestLoginManager::failedRequestShowsItsText() {
    QFETCH(int, status);
    QFETCH(QString, text);
    DemoServer stopped(DemoServer::Options{});
    test::StubHttpServer hung;
    if (status > 0) {
        server_->setFailure("login", status);
    } else if (status < 0) {
        QVERIFY(hung.listen());
        hung.setReply(test::StubHttpServer::Reply(200, {}, {}, true));
        // A short time-out, set before the attempt starts, keeps this row from waiting for the
        // usual one.
        Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey, 300);
        test::ServicesTestConfig::pointAt(hung.baseUrl());
    } else {
        // Starting and stopping a server gives an address that was real a moment ago but no longer
        // accepts connections. The address is read before the stop.
        QVERIFY(stopped.start());
        const auto url = QString::fromStdString(stopped.baseUrl());
        stopped.stop();
        test::ServicesTestConfig::pointAt(url);
    }
    test::LoginScene scene;
    scene.completeLogin();
    login(scene, kFamily, kPassword);

    QCOMPARE(scene.alertLabel.text(), text);
    QVERIFY(scene.alertLabel.active());
    QCOMPARE(scene.alertPanelText.text(), text);
    QVERIFY(scene.loginButton.interactable());
    // init() emptied the token, so an empty one here shows that the failed attempt did not set
    // any.
    QVERIFY(AutoLoginController::UserToken().isEmpty());
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
}

void TestLoginManager::configurationErrorSendsNothingAndLetsTryAgain_data() {
    QTest::addColumn<bool>("missingFile");
    QTest::newRow("no base URL for the active environment") << false;
    QTest::newRow("configuration file missing") << true;
}

void TestLoginManager::configurationErrorSendsNothingAndLetsTryAgain() {
    QFETCH(bool, missingFile);
    // The configuration is spoilt in one of two ways: an otherwise sound one loses its
    // environments, or the path leads to a file that does not exist.
    GameServicesURLsConfig config = test::ServicesTestConfig::shipped();
    if (missingFile) {
        GameServicesURLsConfig::clearOverride();
        // The name is built from the current time so that it matches no existing file.
        GameServicesURLsConfig::setOverridePath(platform_->clock().now().toString() + "-none.json");
    } else {
        config.environmentsToAim.clear();
        GameServicesURLsConfig::setOverride(config);
    }
    test::LoginScene scene;
    scene.completeLogin();
    scene.email.setText(kFamily);
    scene.pass.setText(kPassword);
    // login() is not used here, as it expects a blocked button right after the click. An attempt
    // that cannot be sent may release the button before that check.
    scene.loginButton.click();
    platform_->tick(3);
    // Reset before the checks, because a failing check returns at once and would leave the wrong
    // path for the following tests.
    GameServicesURLsConfig::setOverridePath(QString());

    QCOMPARE(requestsTo("login"), 0);
    QVERIFY(log_->contains("login is not configured"));
    QVERIFY(scene.loginButton.interactable());  // the family can try again
    QVERIFY(AutoLoginController::UserToken().isEmpty());
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
    QVERIFY(!scene.familyBars.active());
    QVERIFY(!scene.notifications.isChecking());

    // Once the configuration is sound again, the same panel signs in.
    test::ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
    // The same scene is used again, which shows that the failed attempt left nothing behind that
    // blocks a later one.
    login(scene, kFamily, kPassword);
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
}

// The HTTP status is 200 and the error sits only inside the envelope. The user sees the general
// service text, not the internal message that the answer contains.
void TestLoginManager::envelopeErrorShowsTheServiceError() {
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.setReply(200, R"({"operations":[{"dataType":"LoginResponse",)"
                       R"("errors":[{"message":"fallo interno","id":7}],"data":null}]})");
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    test::LoginScene scene;
    scene.completeLogin();
    login(scene, kFamily, kPassword);

    QCOMPARE(scene.alertLabel.text(), QString("Error en servicio de login"));
    QVERIFY(scene.alertLabel.active());
    QCOMPARE(scene.alertPanelText.text(), QString("Error en servicio de login"));
    QVERIFY(scene.loginButton.interactable());
    QVERIFY(AutoLoginController::UserToken().isEmpty());
}

// Answers a backend may give that are no login: the panel stays, with a readable alert.
void TestLoginManager::answersThatAreNoLogin_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("alert");
    const auto envelope = [](const QByteArray& data) {
        return R"({"operations":[{"dataType":"LoginResponse","errors":[],"data":)" + data + "}]}";
    };
    const QString serviceError = "Error en servicio de login";
    QTest::newRow("success without a token")
        << envelope(R"({"success":true,"id":4,"role":"parent"})") << serviceError;
    QTest::newRow("success with an empty token")
        << envelope(R"({"success":true,"id":4,"jwt":"","role":"admin"})") << serviceError;
    const QByteArray longText(1 << 20, 'a');
    QTest::newRow("a message of a megabyte")
        << envelope(R"({"success":false,"message":")" + longText + R"("})")
        << QString(AlertPanel::kMaxTextLength - 1, 'a') + QChar(0x2026);
    QTest::newRow("cut JSON") << QByteArray(R"({"operations":[{"dataType":"LoginResponse")")
                              << serviceError;
    QTest::newRow("not JSON") << QByteArray("<html>Mantenimiento</html>") << serviceError;
    QTest::newRow("empty body") << QByteArray() << serviceError;
    QTest::newRow("no operations") << QByteArray(R"({"operations":[]})") << serviceError;
    QTest::newRow("operations absent") << QByteArray(R"({"ok":true})") << serviceError;
    QTest::newRow("no data") << envelope("null") << serviceError;
    QTest::newRow("data of another shape") << envelope("[1,2,3]") << serviceError;
}

void TestLoginManager::answersThatAreNoLogin() {
    QFETCH(QByteArray, body);
    QFETCH(QString, alert);
    test::StubHttpServer stub;
    QVERIFY(stub.listen());
    stub.setReply(200, body);
    test::ServicesTestConfig::pointAt(stub.baseUrl());
    QSignalSpy scenes(SceneLoader::instance(), &SceneLoader::sceneRequested);
    test::LoginScene scene;
    scene.completeLogin();
    login(scene, kFamily, kPassword);

    QCOMPARE(scene.alertLabel.text(), alert);
    QCOMPARE(scene.alertPanelText.text(), alert);
    QVERIFY(scene.alertLabel.active());
    QVERIFY(AutoLoginController::UserToken().isEmpty());
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
    QCOMPARE(scenes.count(), 0);
    QCOMPARE(stub.requests.size(), 1);  // no push-token upload
}

// Enter pressed again and again on the same texts sends one login; changed texts restart it.
void TestLoginManager::repeatedEnterSendsOneLogin() {
    const int before = server_->answeredCount();
    server_->setDelay("login", 300);
    test::LoginScene scene;
    scene.completeLogin();
    QVERIFY(platform_->waitFor([&] { return !scene.remember.isOn(); }));
    scene.email.setText(kFamily);
    scene.pass.setText(kPassword);
    scene.pass.submit();
    QVERIFY(platform_->waitFor([&] { return requestsTo("login") == 1; }));
    // Enter again on every turn while the login is pending, until the wall shows.
    int presses = 0;
    QVERIFY(platform_->waitFor([&] {
        scene.pass.submit();
        ++presses;
        return scene.navigation.GetActivePanelID() == "wall";
    }));
    QVERIFY(presses > 1);
    // The login, the push-token upload and the wall's notification check were answered, and
    // nothing else was sent.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 3), before + 3);
    QCOMPARE(requestsTo("login"), 1);
}

void TestLoginManager::enterOnlyActsOnTheLoginPanel() {
    test::LoginScene scene;
    scene.completeLogin();
    scene.email.setText(kFamily);
    scene.pass.setText("otra-clave");

    // With the wall in front, Enter in either text field must do nothing, although both fields
    // hold text.
    scene.navigation.ShowPanel("wall");
    scene.pass.submit();
    scene.email.submit();
    platform_->tick(3);
    QVERIFY(scene.loginButton.interactable());
    QCOMPARE(requestsTo("login"), 0);

    // The same field with the same text now starts a login. This shows that the active panel made
    // the difference and that the field was connected all along.
    scene.navigation.ShowPanel("login");
    scene.pass.submit();
    QVERIFY(!scene.loginButton.interactable());
    QVERIFY(platform_->waitFor([&] { return scene.loginButton.interactable(); }));
    QCOMPARE(requestsTo("login"), 1);
    QCOMPARE(scene.alertLabel.text(), QString("Correo o contraseña incorrectos"));
}

void TestLoginManager::secondLoginAbandonsTheFirst() {
    const int before = server_->answeredCount();
    server_->setDelay("login", 600);
    test::LoginScene scene;
    scene.completeLogin();
    // Nothing is remembered: the first frame's credential load ends by switching the toggle off.
    // Typing starts after it, as it would on a phone.
    QVERIFY(platform_->waitFor([&] { return !scene.remember.isOn(); }));
    scene.email.setText(kFamily);
    scene.pass.setText("otra-clave");
    scene.login->Login();
    QVERIFY(platform_->waitFor([&] { return requestsTo("login") == 1; }));
    server_->clearHooks();

    scene.pass.setText(kPassword);
    scene.pass.submit();  // Enter while the first attempt is pending restarts with these texts
    QVERIFY(platform_->waitFor([&] { return scene.navigation.GetActivePanelID() == "wall"; }));
    // The first answer (a refusal) arrives afterwards and must not be handled: the server has
    // answered both logins, the push-token upload and the wall's notification check, and the
    // client has nothing in flight.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 4), before + 4);
    QCOMPARE(requestsTo("login"), 2);
    QVERIFY(scene.alertLabel.text().isEmpty());
    QVERIFY(!scene.alertLabel.active());
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
    QVERIFY(scene.loginButton.interactable());
}

// Credentials equal to the remembered ones must not be written again. The log line about the
// update serves as the sign that a write took place.
void TestLoginManager::sameCredentialsWriteNothing() {
    Platform::instance().settings().setValue("email", kFamily);
    storePassword(kPassword);
    test::LoginScene scene;
    scene.completeLogin();
    // Waits until the load has filled the password field, so that it does not run into the texts
    // typed by login().
    platform_->waitFor([&] { return scene.pass.text() == kPassword; });
    login(scene, kFamily, kPassword);
    waitForCredentialWrites();
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
    QVERIFY(!log_->lines().contains("remembered credentials updated"));

    // A changed password does produce the log line, which gives its absence above a meaning. The
    // call is static and needs no panel.
    LoginManager::ChangeLoginData(kFamily, "nueva-clave");
    waitForCredentialWrites();
    QVERIFY(log_->lines().contains("remembered credentials updated"));
    QCOMPARE(storedPassword(), QString("nueva-clave"));
}

// One empty text is enough to stop the whole update. In the first row the e-mail is a new one, but
// it must not be stored without a password.
void TestLoginManager::emptyTextsNeverOverwrite_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("pass");
    QTest::newRow("empty password") << QString(kTeacher) << QString();
    QTest::newRow("empty e-mail") << QString() << QString("nueva-clave");
    QTest::newRow("both empty") << QString() << QString();
}

void TestLoginManager::emptyTextsNeverOverwrite() {
    QFETCH(QString, email);
    QFETCH(QString, pass);
    // Known values are stored first, so that any overwriting would show.
    Platform::instance().settings().setValue("email", kFamily);
    storePassword(kPassword);
    LoginManager::ChangeLoginData(email, pass);
    waitForCredentialWrites();
    QCOMPARE(Platform::instance().settings().value("email").toString(), QString(kFamily));
    QCOMPARE(storedPassword(), QString(kPassword));
}

// Signing in with the toggle off neither stores the new credentials nor erases the old ones: the
// teacher's stay although the family has signed in.
void TestLoginManager::rememberOffKeepsTheRememberedCredentials() {
    Platform::instance().settings().setValue("email", kTeacher);
    storePassword("clave-anterior");
    test::LoginScene scene;
    scene.completeLogin();
    // The toggle is changed only after the load has ended, so the load cannot interfere with the
    // test's choice.
    QVERIFY(platform_->waitFor([&] { return !scene.pass.text().isEmpty(); }));
    scene.remember.setIsOn(false);
    login(scene, kFamily, kPassword);
    waitForCredentialWrites();
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
    QCOMPARE(Platform::instance().settings().value("email").toString(), QString(kTeacher));
    QCOMPARE(storedPassword(), QString("clave-anterior"));
}

void TestLoginManager::firstStartShowsEmptyFieldsAndToggleOff() {
    test::LoginScene scene;
    // Text that is in the field before the controller starts does not survive: with nothing
    // remembered, the first load empties both fields.
    scene.email.setText("algo");
    scene.completeLogin();
    QVERIFY(platform_->waitFor([&] { return !scene.remember.isOn(); }));
    QVERIFY(scene.email.text().isEmpty());
    QVERIFY(scene.pass.text().isEmpty());
}

// Only the e-mail is remembered here. That is enough to fill its field and to keep the toggle on,
// while the password field stays empty.
void TestLoginManager::rememberedCredentialsFillTheFields() {
    Platform::instance().settings().setValue("email", kFamily);
    test::LoginScene scene;
    scene.completeLogin();
    QVERIFY(platform_->waitFor([&] { return scene.email.text() == kFamily; }));
    // A few more frames, so that a late answer from the credential store would show in the
    // password field.
    platform_->tick(3);
    QVERIFY(scene.pass.text().isEmpty());
    QVERIFY(scene.remember.isOn());
}

void TestLoginManager::typedTextSurvivesALateCredentialStore() {
    Platform::instance().settings().setValue("email", kFamily);
    storePassword("clave-recordada");
    test::LoginScene scene;
    scene.completeLogin();
    platform_->frames().tick();  // first frame: the store is asked, its answer comes later
    // Typed between the question to the store and its answer. The typed e-mail must stay, while
    // the untouched password field is still filled, so each field is judged separately.
    scene.email.setText("otra.persona@jardin.demo");
    QVERIFY(platform_->waitFor([&] { return !scene.pass.text().isEmpty(); }));
    QCOMPARE(scene.email.text(), QString("otra.persona@jardin.demo"));
    QCOMPARE(scene.pass.text(), QString("clave-recordada"));
}

// An older place for the password is the plain setting "pass". It moves to the credential store
// only if that is empty; a password already stored there wins.
void TestLoginManager::legacyPasswordMovesToTheCredentialStore_data() {
    QTest::addColumn<QString>("alreadyStored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing stored") << QString() << QString("clave-vieja");
    QTest::newRow("already stored") << QString("clave-actual") << QString("clave-actual");
}

void TestLoginManager::legacyPasswordMovesToTheCredentialStore() {
    QFETCH(QString, alreadyStored);
    QFETCH(QString, expected);
    if (!alreadyStored.isEmpty())
        storePassword(alreadyStored);
    Platform::instance().settings().setValue("pass", "clave-vieja");
    test::LoginScene scene;
    scene.completeLogin();
    QVERIFY(platform_->waitFor([&] { return scene.pass.text() == expected; }));
    // The plain setting is removed in both rows, even when its value was not taken over.
    QVERIFY(!Platform::instance().settings().contains("pass"));
    QCOMPARE(storedPassword(), expected);
    QVERIFY(scene.remember.isOn());
}

void TestLoginManager::autoLoginEntersWithoutRequests() {
    const int before = server_->answeredCount();
    AutoLoginController::performAutoLogin = true;
    // A session of an earlier scene, still valid: the polling it starts is answered.
    const QString earlierSession = QString::fromStdString(server_->issueTokenFor(kFamily));
    AutoLoginController::setUserToken(earlierSession);
    Platform::instance().settings().setValue("email", kFamily);
    storePassword(kPassword);
    test::LoginScene scene;
    scene.remember.setIsOn(true);
    scene.completeLogin();

    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));
    QVERIFY(scene.familyBars.active());
    QCOMPARE(scene.notifications.checkValue(), QString("false"));
    platform_->tick(5);
    // The polling's one request was answered, and nothing else was sent.
    QCOMPARE(test::settledAnswers(*platform_, *server_, before + 1), before + 1);
    QCOMPARE(requestsTo("login"), 0);
    QCOMPARE(requestsTo("firebaseFCM"), 0);
    QCOMPARE(AutoLoginController::UserToken(), earlierSession);
    QVERIFY(AutoLoginController::performAutoLogin);
    QVERIFY(!LoginManager::isSavingLoginData());
    QVERIFY(!log_->lines().contains("remembered credentials updated"));
}

void TestLoginManager::logoutReturnsToTheLoginPanel() {
    test::LoginScene scene;
    scene.completeLogin();
    login(scene, kFamily, kPassword);
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("wall"));

    QVERIFY(!AutoLoginController::UserToken().isEmpty());
    server_->clearReceivedRequests();

    scene.login->OnLogout();
    QCOMPARE(scene.navigation.GetActivePanelID(), QString("login"));
    QVERIFY(!scene.familyBars.active());
    QVERIFY(!scene.notifications.isChecking());
    QVERIFY(!AutoLoginController::performAutoLogin);
    QVERIFY(AutoLoginController::UserToken().isEmpty());
    // The backend is told with the session's own token, which it revokes.
    QVERIFY(platform_->waitFor([] { return SessionLogout::requestsUnderWay() == 0; }));
    QCOMPARE(requestsTo("logout"), 1);
    for (const auto& request : server_->receivedRequests()) {
        if (request.operation == "logout") {
            QCOMPARE(request.authScheme, std::string("Bearer"));
            QCOMPARE(QString::fromStdString(request.user), QString(kFamily));
        }
    }

    // Leaving again, signed out already, sends nothing.
    scene.login->OnLogout();
    QCOMPARE(SessionLogout::requestsUnderWay(), 0);
    QCOMPARE(requestsTo("logout"), 1);
}

// Only the exact word "parent", in any mix of upper and lower case, leads to the family side. All
// other roles in these rows count as staff, including an empty one, the plural and one with a
// leading blank.
void TestLoginManager::roleDecidesTheScene_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("staff");
    QTest::newRow("parent") << "parent" << false;
    QTest::newRow("PARENT") << "PARENT" << false;
    QTest::newRow("Parent") << "Parent" << false;
    QTest::newRow("pArEnT") << "pArEnT" << false;
    QTest::newRow("teacher") << "teacher" << true;
    QTest::newRow("admin") << "admin" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("parents") << "parents" << true;
    QTest::newRow("padded") << " parent" << true;
}

void TestLoginManager::roleDecidesTheScene() {
    QFETCH(QString, role);
    QFETCH(bool, staff);
    // The decision depends on the text alone, so neither a scene nor a request is needed.
    QCOMPARE(LoginManager::ShoulLoadTeacherScenes(role), staff);
}

QTEST_MAIN(TestLoginManager)
#include "tst_login_manager.moc"
