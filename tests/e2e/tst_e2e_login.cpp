// The real main window and scenes offscreen against the demo backend: the login panel, a refused
// login, the family wall and the staff scene, each checked on screen and saved as a screenshot.

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "AppDriver.h"
#include "runtime/SceneLoader.h"
#include "session/AutoLoginController.h"

using namespace jardin;

// Drives one running app through its logins, each slot starting on the screen the one before it
// left, in the order Qt Test runs them: as declared. The refused login leaves the address typed
// and its alert open, and the family test needs both. The family's log-out brings back the login
// panel that the staff test fills in, and the staff log-out has to end there too.
class TestE2ELogin : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginPanelOnFirstStart();
    void refusedLoginShowsTheMessage();
    void familyLandsOnTheWall();
    void staffLandsOnTheirScene();

  private:
    test::AppDriver app_;
};

void TestE2ELogin::initTestCase() {
    app_.start("JardinE2E", "e2e_login");
    QVERIFY(app_.started());
}

void TestE2ELogin::cleanupTestCase() {
    app_.stop();
}

void TestE2ELogin::loginPanelOnFirstStart() {
    // The panel has to be up before the checks below, because shown() gives null for an item that
    // is not on screen and the properties are read straight from its result.
    QVERIFY(app_.waitShown("loginPanel"));
    QVERIFY(app_.platform().waitFor(
        [&] { return !app_.shown("rememberToggle")->property("checked").toBool(); }));
    QCOMPARE(app_.shown("emailInput")->property("text").toString(), QString());
    QCOMPARE(app_.shown("passInput")->property("text").toString(), QString());
    QCOMPARE(app_.shown("loginButton")->property("text").toString(), QString("Iniciar sesión"));
    QVERIFY(!app_.shown("alertLabel"));
    QVERIFY(!app_.shown("wallPanel"));
    QVERIFY(!app_.shown("familyTopBar"));
    QVERIFY(app_.platform().waitFor([&] {
        return app_.shown("versionLabel")->property("text").toString().startsWith("version ");
    }));
    app_.screenshot("login.png");
}

void TestE2ELogin::refusedLoginShowsTheMessage() {
    app_.type("emailInput", "familia.gomez@jardin.demo");
    // Only the password is wrong; the same address signs in with the right one in the next test.
    app_.type("passInput", "clave-equivocada");
    app_.click("loginButton");
    // The refusal is told twice, in the form's own label and in the general alert panel, and both
    // must carry the same words.
    QVERIFY(app_.waitShown("alertLabel"));
    QCOMPARE(app_.shown("alertLabel")->property("text").toString(),
             QString("Correo o contraseña incorrectos"));
    QVERIFY(app_.waitShown("alertPanelText"));
    QCOMPARE(app_.shown("alertPanelText")->property("text").toString(),
             QString("Correo o contraseña incorrectos"));
    // The form must be usable again after the refusal, or the next test could not retry from it.
    QVERIFY(app_.shown("loginButton")->property("enabled").toBool());
    QVERIFY(app_.shown("loginPanel"));
    app_.screenshot("login_failed.png");
}

void TestE2ELogin::familyLandsOnTheWall() {
    // The address is not typed again: it is still in the field from the refused login, so this
    // test cannot run alone.
    app_.type("passInput", "jardin123");
    QTest::keyClick(app_.window(), Qt::Key_Return);  // Enter in the password field signs in
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(!app_.shown("loginPanel"));
    QVERIFY(app_.shown("familyTopBar"));
    QVERIFY(app_.shown("familyTabs"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Muro"));
    QVERIFY(!AutoLoginController::UserToken().isEmpty());
    QVERIFY(app_.shown("alertPanel"));  // the refusal's alert stays for its time, then hides
    // Time is moved by hand, 5000 ms at once, so the alert's expiry is tested without a real wait;
    // waitFor then gives the app the chance to react.
    app_.platform().clock().advance(5000);
    QVERIFY(app_.platform().waitFor([&] { return !app_.shown("alertPanel"); }));
    app_.screenshot("wall.png");

    app_.click("tab_messages");
    QVERIFY(app_.waitShown("messagesPanel"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Mensajes"));

    app_.click("logoutButton");
    QVERIFY(app_.waitShown("loginPanel"));
    QVERIFY(!app_.shown("familyTopBar"));
}

void TestE2ELogin::staffLandsOnTheirScene() {
    app_.type("emailInput", "maestra.ana@jardin.demo");
    app_.type("passInput", "jardin123");
    app_.click("loginButton");
    QVERIFY(app_.waitShown("teacherTopBar"));
    // Staff get a scene of their own instead of a panel in the family's scene, so the scene name
    // is checked as well as the bar.
    QCOMPARE(SceneLoader::instance()->sceneName(), QString("CreatePostScene"));
    QCOMPARE(app_.shown("teacherTitle")->property("text").toString(), QString("Crear publicación"));
    QVERIFY(!app_.shown("loginPanel"));
    QVERIFY(!app_.shown("wallPanel"));
    app_.screenshot("teacher.png");

    // Raised on purpose so that the last check means something: the flag can only be false at the
    // end if the log-out lowered it.
    AutoLoginController::performAutoLogin = true;
    app_.click("teacherLogoutButton");
    // The log-out has to load the family scene again, so the scene name is awaited first and its
    // login panel after that.
    QVERIFY(
        app_.platform().waitFor([] { return SceneLoader::instance()->sceneName() == "AppScene"; }));
    QVERIFY(app_.waitShown("loginPanel"));
    QVERIFY(!AutoLoginController::performAutoLogin);
}

QTEST_MAIN(TestE2ELogin)
#include "tst_e2e_login.moc"
