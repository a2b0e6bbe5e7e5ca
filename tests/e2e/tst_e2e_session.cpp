// An expired or revoked session, in both scenes: the app tells why the login panel is back,
// signs in again by itself once with the remembered credentials and returns to the panel that
// was shown, and nothing typed into a form is lost.

#include <QPointer>
#include <QQuickItem>
#include <QtTest>
#include <algorithm>

#include "AppDriver.h"
#include "LogRecorder.h"
#include "notifications/NotificationsManager.h"
#include "runtime/Platform.h"
#include "runtime/Routine.h"
#include "runtime/Scene.h"
#include "services/SessionToken.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"
#include "session/LoginManager.h"
#include "session/PanelNavigationManager.h"
#include "session/SessionRenewal.h"

using namespace jardin;

namespace {
const QString kExpired = QStringLiteral("Tu sesión expiró. Vuelve a iniciar sesión.");
}  // namespace

class TestE2ESession : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void staffFormKeepsItsTextsThroughARenewal();
    void familyReturnsToItsPanelAfterARenewal();
    void withoutRememberedCredentialsTheLoginPanelTells();

  private:
    int logins() const;
    // Signs in, remembered.
    void signInRemembering(const QString& email);
    void letTheSessionExpire();
    QString textOf(const QString& name) const;

    test::AppDriver app_;
};

void TestE2ESession::initTestCase() {
    app_.start("JardinE2ESession", "e2e_session");
    QVERIFY(app_.started());
    // Nothing is remembered yet: once the credential store answered, the toggle is off.
    QVERIFY(app_.waitShown("rememberToggle"));
    QVERIFY(app_.platform().waitFor(
        [&] { return !app_.shown("rememberToggle")->property("checked").toBool(); }));
}

void TestE2ESession::cleanupTestCase() {
    app_.stop();
}

int TestE2ESession::logins() const {
    int count = 0;
    for (const auto& request : const_cast<test::AppDriver&>(app_).server().receivedRequests())
        count += request.operation == "login" ? 1 : 0;
    return count;
}

void TestE2ESession::signInRemembering(const QString& email) {
    SessionToken::clear();  // a staff log-out leaves its token behind
    QVERIFY(app_.waitShown("rememberToggle"));
    // The remembered e-mail is filled in first (it would replace what was typed before).
    const QString remembered =
        Platform::instance().settings().value(LoginManager::kEmailKey).toString();
    QVERIFY(app_.platform().waitFor([&] { return textOf("emailInput") == remembered; }));
    if (!app_.shown("rememberToggle")->property("checked").toBool())
        app_.click("rememberToggle");
    QVERIFY(app_.shown("rememberToggle")->property("checked").toBool());
    app_.signIn(email, "jardin123");
    QVERIFY(app_.platform().waitFor([] { return !SessionToken::value().isEmpty(); }));
    QVERIFY(app_.platform().waitFor([] { return !LoginManager::isSavingLoginData(); }));
}

// The session ends on the server's side once the scene's first requests are answered, so the next
// request the test makes is the one refused, however slow the machine is.
void TestE2ESession::letTheSessionExpire() {
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    app_.server().revokeSessions();
}

QString TestE2ESession::textOf(const QString& name) const {
    QQuickItem* item = app_.shown(name);
    return item ? item->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
}

// The administrator's form: its submission is refused for the session, the session is renewed in
// place, the texts are still there and the second submission creates the account.
void TestE2ESession::staffFormKeepsItsTextsThroughARenewal() {
    signInRemembering("director.luis@jardin.demo");
    QVERIFY(app_.waitShown("teacherTopBar"));
    const QString expiredToken = SessionToken::value();
    app_.click("staffTab_newUser");
    QVERIFY(app_.waitShown("staffNewUserPanel"));
    app_.type("newUserName", "Marta Ruiz");
    app_.type("newUserEmail", "marta.ruiz@jardin.demo");
    app_.type("newUserPhone", "600111222");
    app_.type("newUserCourse", "Sala 3");
    letTheSessionExpire();

    test::LogRecorder log("jardin.accounts");
    const int loginsBefore = logins();
    app_.click("newUserSubmit");
    QVERIFY(app_.platform().waitFor([&] { return logins() == loginsBefore + 1; }));
    QVERIFY(app_.platform().waitFor(
        [&] { return !SessionToken::value().isEmpty() && SessionToken::value() != expiredToken; }));
    QVERIFY(app_.shown("staffNewUserPanel"));
    QVERIFY(app_.shown("newUserError"));
    QCOMPARE(log.count("usuario creado"), 0);
    QCOMPARE(textOf("newUserName"), QString("Marta Ruiz"));
    QCOMPARE(textOf("newUserEmail"), QString("marta.ruiz@jardin.demo"));
    QCOMPARE(textOf("newUserPhone"), QString("600111222"));
    QCOMPARE(textOf("newUserCourse"), QString("Sala 3"));

    QVERIFY(app_.platform().waitFor([&] { return app_.shown("newUserSubmit")->isEnabled(); }));
    app_.click("newUserSubmit");
    QVERIFY(app_.waitShown("newUserPassword"));
    QCOMPARE(textOf("newUserPassword").size(), 12);
    QCOMPARE(log.count("usuario creado"), 1);
    QCOMPARE(textOf("newUserName"), QString());
    QVERIFY(!app_.shown("newUserSubmit")->isEnabled());
    app_.screenshot("staff_account_created.png");

    app_.click("teacherLogoutButton");
    QVERIFY(app_.waitShown("loginButton"));
}

// A family on the calendar: the poll is refused, the login panel tells why, the app signs in by
// itself and the calendar is shown again with polling running.
void TestE2ESession::familyReturnsToItsPanelAfterARenewal() {
    signInRemembering("familia.gomez@jardin.demo");
    QVERIFY(app_.waitShown("wallPanel"));
    app_.click("tab_calendar");
    auto* navigation = Scene::find<PanelNavigationManager>();
    QVERIFY(navigation);
    QTRY_COMPARE(navigation->GetActivePanelID(), QString("calendar"));
    QStringList shownPanels;
    QObject watcher;  // the connection ends with this test function
    connect(navigation, &PanelNavigationManager::activePanelChanged, &watcher,
            [&] { shownPanels << navigation->GetActivePanelID(); });
    letTheSessionExpire();

    // A minute after the staff scene's renewal, so this one may renew by itself too.
    const int loginsBefore = logins();
    auto* polling = Scene::find<NotificationsManager>();
    app_.platform().clock().advance(SessionRenewal::kRenewalPauseMs + 1000);
    QVERIFY(app_.platform().waitFor([&] { return logins() == loginsBefore + 1; }));
    QVERIFY(app_.platform().waitFor([&] {
        return navigation->GetActivePanelID() == "calendar" && shownPanels.contains("login");
    }));
    QCOMPARE(textOf("alertPanelText"), kExpired);
    QVERIFY(polling->isChecking());
    QVERIFY(!app_.shown("loginPanel"));
    QVERIFY(app_.waitShown("familyTabs"));
    // The renewed session is a good one: the poll that entering started carries a valid token.
    QVERIFY(app_.platform().waitFor([&] {
        const auto requests = app_.server().receivedRequests();
        auto it = std::find_if(requests.rbegin(), requests.rend(),
                               [](const auto& request) { return request.operation == "login"; });
        return std::any_of(requests.rbegin(), it, [](const auto& request) {
            return request.operation == "getNotificationsRead" &&
                   request.user == "familia.gomez@jardin.demo";
        });
    }));
    QCOMPARE(logins(), loginsBefore + 1);
}

// Nothing remembered and the token revoked: the login panel stays, with the reason and with what
// was typed; the next login returns to the panel that was shown.
void TestE2ESession::withoutRememberedCredentialsTheLoginPanelTells() {
    bool removed = false;
    Routines routines;
    routines.start([](bool& done) -> Routine {
        co_await Platform::instance().credentials().remove(LoginManager::kPassKey);
        done = true;
    }(removed));
    QVERIFY(app_.platform().waitFor([&] { return removed; }));
    app_.click("tab_gallery");
    auto* navigation = Scene::find<PanelNavigationManager>();
    QTRY_COMPARE(navigation->GetActivePanelID(), QString("gallery"));
    AutoLoginController::setUserToken("revocado");

    const int loginsBefore = logins();
    auto* polling = Scene::find<NotificationsManager>();
    app_.platform().clock().advance(61000);
    QVERIFY(app_.waitShown("loginPanel"));
    QTRY_COMPARE(textOf("alertLabel"), kExpired);
    app_.platform().tick(5);
    QCOMPARE(logins(), loginsBefore);
    QVERIFY(!polling->isChecking());
    QVERIFY(SessionToken::value().isEmpty());
    QVERIFY(!app_.shown("familyTabs"));
    QCOMPARE(textOf("emailInput"), QString("familia.gomez@jardin.demo"));
    app_.screenshot("session_expired.png");

    app_.type("passInput", "jardin123");
    app_.click("loginButton");
    QTRY_COMPARE(navigation->GetActivePanelID(), QString("gallery"));
    QVERIFY(app_.waitShown("familyTabs"));
    QVERIFY(polling->isChecking());
}

QTEST_MAIN(TestE2ESession)
#include "tst_e2e_session.moc"
