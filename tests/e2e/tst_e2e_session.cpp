// An expired or revoked session, in both scenes: renewed in place with the remembered credentials
// (what was being sent goes out, nothing is said), or else the login panel or the sign-in sheet
// tells why; signing in again as the same user carries on with what the forms held, another user
// starts afresh.

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "AppDriver.h"
#include "LogRecorder.h"
#include "ScriptedFilePicker.h"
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
    void staffFormIsSentOnceAfterARenewal();
    void familyStaysOnItsPanelThroughARenewal();
    void withoutRememberedCredentialsTheLoginPanelTells();
    void familyComposerWaitsForTheSameAccountOnly();
    void staffFormsWaitUnderTheSignInSheetForTheSameAccountOnly();
    void familyPostWaitsUnderTheSignInSheet();
    void childEditWaitsUnderTheSignInSheet();

  private:
    int logins() const;
    // Signs in, remembered.
    void signInRemembering(const QString& email);
    void letTheSessionExpire();
    // No password remembered any more: a refused session cannot be renewed.
    void forgetThePassword();
    // The alert panel of an earlier step, over the bottom of the screen, hides on its clock.
    void hideTheAlert();
    int requestsOf(const char* operation) const;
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

void TestE2ESession::forgetThePassword() {
    QVERIFY(app_.platform().waitFor([] { return !LoginManager::isSavingLoginData(); }));
    bool removed = false;
    Routines routines;
    routines.start([](bool& done) -> Routine {
        co_await Platform::instance().credentials().remove(LoginManager::kPassKey);
        done = true;
    }(removed));
    QVERIFY(app_.platform().waitFor([&] { return removed; }));
}

void TestE2ESession::hideTheAlert() {
    app_.platform().clock().advance(5000);
    QVERIFY(app_.waitHidden("alertPanelText"));
}

int TestE2ESession::requestsOf(const char* operation) const {
    int count = 0;
    for (const auto& request : const_cast<test::AppDriver&>(app_).server().receivedRequests())
        count += request.operation == operation ? 1 : 0;
    return count;
}

QString TestE2ESession::textOf(const QString& name) const {
    QQuickItem* item = app_.shown(name);
    return item ? item->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
}

// The administrator's form: its submission is refused for the session, which is renewed in place;
// the same submission goes out once more and creates the account, without a word of the expiry.
void TestE2ESession::staffFormIsSentOnceAfterARenewal() {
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
    QVERIFY(app_.waitShown("newUserPassword"));
    QCOMPARE(textOf("newUserPassword").size(), 12);
    QCOMPARE(log.count("usuario creado"), 1);
    QCOMPARE(logins(), loginsBefore + 1);
    QCOMPARE(requestsOf("createUser"), 2);
    QVERIFY(!SessionToken::value().isEmpty() && SessionToken::value() != expiredToken);
    QCOMPARE(textOf("newUserName"), QString());
    QVERIFY(!app_.shown("newUserError"));
    QVERIFY(!app_.shown("signInSheet"));
    app_.screenshot("staff_account_created.png");

    app_.click("teacherLogoutButton");
    QVERIFY(app_.waitShown("loginButton"));
}

// A family on the calendar: the poll is refused, the app signs in again by itself and the calendar
// stays, with polling running on the new session; the login panel never shows.
void TestE2ESession::familyStaysOnItsPanelThroughARenewal() {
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

    const int loginsBefore = logins();
    auto* polling = Scene::find<NotificationsManager>();
    app_.platform().clock().advance(SessionRenewal::kRenewalPauseMs + 1000);
    QVERIFY(app_.platform().waitFor([&] { return logins() == loginsBefore + 1; }));
    // The renewed session is a good one: the refused poll went out again with it.
    QVERIFY(app_.platform().waitFor([&] {
        const auto requests = app_.server().receivedRequests();
        auto it = std::find_if(requests.rbegin(), requests.rend(),
                               [](const auto& request) { return request.operation == "login"; });
        return std::any_of(requests.rbegin(), it, [](const auto& request) {
            return request.operation == "getNotificationsRead" &&
                   request.user == "familia.gomez@jardin.demo";
        });
    }));
    QCOMPARE(navigation->GetActivePanelID(), QString("calendar"));
    QVERIFY(!shownPanels.contains("login"));
    QVERIFY(textOf("alertPanelText") != kExpired);
    QVERIFY(polling->isChecking());
    QVERIFY(!app_.shown("loginPanel"));
    QVERIFY(app_.shown("familyTabs"));
    QCOMPARE(logins(), loginsBefore + 1);
}

// Nothing remembered and the token revoked: the login panel stays, with the reason and with what
// was typed; the next login returns to the panel that was shown.
void TestE2ESession::withoutRememberedCredentialsTheLoginPanelTells() {
    forgetThePassword();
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

// A family typing in a thread when its session ends for good: the login panel tells why; signed in
// again, the messages panel shows its list (the thread is not left over it without its composer)
// and the thread opens with the composer holding the text, nothing having been sent by itself.
// Another family signing in after an expiry gets a scene of its own: an empty composer.
void TestE2ESession::familyComposerWaitsForTheSameAccountOnly() {
    forgetThePassword();
    hideTheAlert();
    app_.click("tab_messages");
    QVERIFY(app_.waitShown("firstConversation"));
    app_.click("firstConversation");
    QVERIFY(app_.waitShown("conversationThread"));
    QVERIFY(app_.waitShown("messageComposer"));
    app_.type("messageInput", "Mañana Sofía llega tarde");
    letTheSessionExpire();

    const int sendsBefore = requestsOf("sendMessage");
    app_.click("sendButton");
    QVERIFY(app_.waitShown("loginPanel"));
    QTRY_COMPARE(textOf("alertLabel"), kExpired);
    QVERIFY(!app_.shown("conversationThread"));
    QCOMPARE(requestsOf("sendMessage"), sendsBefore + 1);
    app_.screenshot("session_expired_in_thread.png");

    app_.type("passInput", "jardin123");
    app_.click("loginButton");
    QVERIFY(app_.waitShown("conversationList"));
    QVERIFY(app_.waitShown("firstConversation"));
    QVERIFY(!app_.shown("conversationThread"));
    app_.click("firstConversation");
    QVERIFY(app_.waitShown("conversationThread"));
    QVERIFY(app_.waitShown("messageComposer"));
    QCOMPARE(textOf("messageInput"), QString("Mañana Sofía llega tarde"));
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    QCOMPARE(requestsOf("sendMessage"), sendsBefore + 1);
    app_.screenshot("thread_after_signing_in_again.png");

    // The thread's refresh is refused; another family signs in.
    forgetThePassword();
    letTheSessionExpire();
    app_.platform().clock().advance(3000);
    QVERIFY(app_.waitShown("loginPanel"));
    QTRY_COMPARE(textOf("alertLabel"), kExpired);
    app_.signIn("familia.perez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    app_.click("tab_messages");
    QVERIFY(app_.waitShown("firstConversation"));
    app_.click("firstConversation");
    QVERIFY(app_.waitShown("messageComposer"));
    QCOMPARE(textOf("messageInput"), QString());
    app_.click("logoutButton");
    QVERIFY(app_.waitShown("loginButton"));
}

// Staff typing in two forms when the session ends for good: the sign-in sheet covers the scene
// and tells why; signed in again as the same user, both forms hold their texts, nothing went out
// by itself, and the account is created when sent. Another user signing in on the sheet gets a
// scene of their own.
void TestE2ESession::staffFormsWaitUnderTheSignInSheetForTheSameAccountOnly() {
    SessionToken::clear();
    hideTheAlert();
    app_.signIn("director.luis@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("teacherTopBar"));
    forgetThePassword();
    QVERIFY(app_.waitShown("postTitleInput"));
    app_.type("postTitleInput", "Salida al parque");
    app_.type("postDescriptionInput", "Traigan gorro");
    app_.click("staffTab_newUser");
    QVERIFY(app_.waitShown("staffNewUserPanel"));
    app_.type("newUserName", "Julia Paz");
    app_.type("newUserEmail", "julia.paz@jardin.demo");
    app_.type("newUserPhone", "600333444");
    letTheSessionExpire();

    const int createsBefore = requestsOf("createUser");
    app_.click("newUserSubmit");
    QVERIFY(app_.waitShown("signInSheet"));
    QTRY_COMPARE(textOf("alertLabel"), kExpired);
    QCOMPARE(requestsOf("createUser"), createsBefore + 1);
    app_.screenshot("staff_sign_in_sheet.png");

    const int pushUploads = requestsOf("firebaseFCM");
    app_.signIn("director.luis@jardin.demo", "jardin123");
    QVERIFY(app_.waitHidden("signInSheet"));
    QVERIFY(app_.platform().waitFor([&] { return requestsOf("firebaseFCM") == pushUploads + 1; }));
    QVERIFY(app_.shown("staffNewUserPanel"));
    QCOMPARE(textOf("newUserName"), QString("Julia Paz"));
    QCOMPARE(textOf("newUserEmail"), QString("julia.paz@jardin.demo"));
    QCOMPARE(textOf("newUserPhone"), QString("600333444"));
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    QCOMPARE(requestsOf("createUser"), createsBefore + 1);
    QVERIFY(app_.platform().waitFor([&] { return app_.shown("newUserSubmit")->isEnabled(); }));
    app_.click("newUserSubmit");
    QVERIFY(app_.waitShown("newUserPassword"));
    app_.click("staffTab_post");
    QVERIFY(app_.waitShown("postTitleInput"));
    QCOMPARE(textOf("postTitleInput"), QString("Salida al parque"));
    QCOMPARE(textOf("postDescriptionInput"), QString("Traigan gorro"));

    // Refused again; the teacher signs in on the sheet instead.
    forgetThePassword();
    letTheSessionExpire();
    app_.click("staffTab_history");
    QVERIFY(app_.waitShown("signInSheet"));
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitHidden("signInSheet"));
    QVERIFY(app_.waitShown("teacherTopBar"));
    QVERIFY(app_.waitShown("postTitleInput"));
    QCOMPARE(textOf("postTitleInput"), QString());
    QVERIFY(!app_.shown("staffTab_newUser"));
    app_.click("teacherLogoutButton");
    QVERIFY(app_.waitShown("loginButton"));
}

// The family post editor, whose scene has no login panel either: its title, text and picture stay
// under the sign-in sheet, and the post goes out when the family sends it again.
void TestE2ESession::familyPostWaitsUnderTheSignInSheet() {
    QTemporaryDir files;
    const QString picture = files.filePath("torta.jpg");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(250, 200, 60));
    QVERIFY(image.save(picture, "JPEG"));
    hideTheAlert();
    SessionToken::clear();
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("publishButton"));
    forgetThePassword();
    app_.click("publishButton");
    QVERIFY(app_.waitShown("familyPostEditor"));
    app_.type("familyPostTitleInput", "Cumpleaños de Sofía");
    app_.type("familyPostDescriptionInput", "¡Gracias a todos!");
    test::ScriptedFilePicker::install()->queue(picture);
    app_.click("familyPostAttachButton");
    QVERIFY(app_.waitShown("attachedFile_0"));
    letTheSessionExpire();

    const int createsBefore = requestsOf("createParentPost");
    app_.click("createFamilyPostButton");
    QVERIFY(app_.waitShown("signInSheet"));
    QTRY_COMPARE(textOf("alertLabel"), kExpired);
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitHidden("signInSheet"));
    QCOMPARE(textOf("familyPostTitleInput"), QString("Cumpleaños de Sofía"));
    QCOMPARE(textOf("familyPostDescriptionInput"), QString("¡Gracias a todos!"));
    QVERIFY(app_.shown("attachedFile_0"));
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    QCOMPARE(requestsOf("createParentPost"), createsBefore + 1);

    app_.click("createFamilyPostButton");
    QVERIFY(app_.waitShown("familyPostCreatedMessage"));
    QCOMPARE(requestsOf("createParentPost"), createsBefore + 2);
    QCOMPARE(textOf("familyPostTitleInput"), QString());
    QVERIFY(!app_.shown("attachedFile_0"));
}

// A child's data being edited by staff: the typed allergies stay in the edit form under the
// sign-in sheet and are saved when sent again.
void TestE2ESession::childEditWaitsUnderTheSignInSheet() {
    app_.click("familyPostBackButton");
    QVERIFY(app_.waitShown("logoutButton"));
    app_.click("logoutButton");
    QVERIFY(app_.waitShown("loginButton"));
    hideTheAlert();
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("teacherTopBar"));
    forgetThePassword();
    app_.click("staffTab_courses");
    QList<QQuickItem*> names;
    QVERIFY(app_.platform().waitFor([&] {
        names.clear();
        test::AppDriver::collectVisible(app_.window()->contentItem(), "studentName", names);
        return !names.isEmpty();
    }));
    app_.clickAt(names.first()->mapToScene(
        QPointF(names.first()->width() / 2, names.first()->height() / 2)));
    QVERIFY(app_.waitShown("studentInfo"));
    app_.click("editStudentButton");
    QVERIFY(app_.waitShown("studentEditForm"));
    app_.type("editAllergiesInput", "Maní y kiwi");
    letTheSessionExpire();

    const int savesBefore = requestsOf("putInfoChild");
    app_.click("saveStudentButton");
    QVERIFY(app_.waitShown("signInSheet"));
    QTRY_COMPARE(textOf("alertLabel"), kExpired);
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitHidden("signInSheet"));
    QVERIFY(app_.waitShown("studentEditForm"));
    QCOMPARE(textOf("editAllergiesInput"), QString("Maní y kiwi"));
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    QCOMPARE(requestsOf("putInfoChild"), savesBefore + 1);

    app_.click("saveStudentButton");
    QVERIFY(app_.waitShown("studentSavedMessage"));
    QCOMPARE(requestsOf("putInfoChild"), savesBefore + 2);
    app_.click("teacherLogoutButton");
    QVERIFY(app_.waitShown("loginButton"));
}

QTEST_MAIN(TestE2ESession)
#include "tst_e2e_session.moc"
