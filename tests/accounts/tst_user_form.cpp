// The account form's components driven as its view drives them, against the demo server.

#include <QTest>
#include <array>

#include "DemoAccounts.h"
#include "DemoBackend.h"
#include "LogRecorder.h"
#include "RenewableSession.h"
#include "TestPlatform.h"
#include "UserForm.h"
#include "accounts/ActivateButton.h"
#include "accounts/AddUserManager.h"
#include "runtime/Platform.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "services/Call.h"
#include "services/NetworkLimits.h"
#include "services/SessionExpiry.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"

using namespace jardin;
using namespace jardin::test;

namespace {

using Form = UserForm;

}  // namespace

class TestUserForm : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        platform_ = std::make_unique<test::TestPlatform>();
        backend_ = std::make_unique<test::DemoBackend>();
        QVERIFY(backend_->start());
        QVERIFY(backend_->signIn("director.luis@jardin.demo"));
    }
    void cleanup() {
        SessionExpiry::setRenewal({});
        backend_.reset();
        platform_.reset();
    }

    void buttonFollowsTheMandatoryFields_data();
    void buttonFollowsTheMandatoryFields();
    void clearingEmptiesEveryFieldAndTurnsTheButtonOff();
    void createdAccountIsLoggedAfterTheAnswerAndShowsItsPassword();
    void failuresAreToldAndKeepTheTexts_data();
    void failuresAreToldAndKeepTheTexts();
    void anIncompleteFormIsNotSent();
    void refusedSessionIsRenewedOrTheTextsWait_data();
    void refusedSessionIsRenewedOrTheTextsWait();
    void aRetryAfterALateAnswerShowsTheFirstAccountsPassword();

  private:
    bool signsIn(const QString& email, const QString& password);
    int createRequests() const { return static_cast<int>(backend_->received("createUser").size()); }

    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<test::DemoBackend> backend_;
};

void TestUserForm::buttonFollowsTheMandatoryFields_data() {
    QTest::addColumn<QStringList>("mandatory");     // texts of name, e-mail, phone, in turn
    QTest::addColumn<QList<bool>>("interactable");  // the button after each step
    QTest::newRow("filled in order")
        << QStringList{"Ana", "a@b.c", "600"} << QList<bool>{false, false, true};
    // A space is not an empty text, so three spaces enable the button just as real values do.
    QTest::newRow("only spaces count as text")
        << QStringList{" ", " ", " "} << QList<bool>{false, false, true};
}

void TestUserForm::buttonFollowsTheMandatoryFields() {
    QFETCH(QStringList, mandatory);
    QFETCH(QList<bool>, interactable);
    Form form;
    // Gives the components a frame to start before the form is used.
    platform_->tick();
    QVERIFY(!form.submit.interactable());
    for (int i = 0; i < mandatory.size(); ++i) {
        form.mandatory[i].setText(mandatory[i]);
        QCOMPARE(form.submit.interactable(), interactable[i]);
    }
    // An optional field changes nothing.
    form.optional[0].setText("Sala 3");
    QVERIFY(form.submit.interactable());
    // Emptying any mandatory field again turns the button off, and filling it on.
    for (int i = 0; i < 3; ++i) {
        // Every mandatory field is tried in turn and then restored, so each failure points to one
        // field, whose index is the message.
        form.mandatory[i].setText(QString());
        QVERIFY2(!form.submit.interactable(), qPrintable(QString::number(i)));
        form.mandatory[i].setText(mandatory[i]);
        QVERIFY(form.submit.interactable());
    }
}

void TestUserForm::clearingEmptiesEveryFieldAndTurnsTheButtonOff() {
    Form form;
    platform_->tick();
    form.fill("Ana", "a@b.c", "600", "Sala 3", "Notas");
    // Without this check the last one could pass on a button that had never been enabled.
    QVERIFY(form.submit.interactable());
    form.form.ClearInputFields();
    for (const auto& input : form.mandatory)
        QVERIFY(input.text().isEmpty());
    for (const auto& input : form.optional)
        QVERIFY(input.text().isEmpty());
    QVERIFY(!form.submit.interactable());
}

void TestUserForm::createdAccountIsLoggedAfterTheAnswerAndShowsItsPassword() {
    Form form;
    platform_->tick();
    // Created before the form is sent, so that it records whatever the request logs.
    test::LogRecorder log("jardin.accounts");
    // Holds the answer back for 300 milliseconds, which leaves time to observe the form while the
    // request is pending.
    backend_->server().setDelay("createUser", 300);
    form.fill("Marta Ruiz", " marta.ruiz@jardin.demo", "600111222", "Sala 3", "Llega en bus");
    form.form.PressEnter();
    // While the request is on its way: nothing logged, the button off, the indicator on.
    QVERIFY(platform_->waitFor([&] { return createRequests() == 1; }));
    QCOMPARE(log.count("usuario creado"), 0);
    QVERIFY(!form.submit.interactable());
    QVERIFY(form.loading.active());
    // The password label appears only with the answer, so it marks the point from which the final
    // state can be checked.
    QVERIFY(platform_->waitFor([&] { return form.password.active(); }));
    QCOMPARE(log.count("usuario creado"), 1);
    QCOMPARE(form.password.text().size(), 12);
    // The password is shown to the user but must not end up in the log.
    QVERIFY(!log.all().contains(form.password.text()));
    QVERIFY(form.result.active());
    QVERIFY(form.result.text().contains("marta.ruiz@jardin.demo"));
    QVERIFY(!form.error.active());
    QVERIFY(!form.loading.active());
    const auto request = backend_->received("createUser").back();
    QCOMPARE(request.method, std::string("POST"));
    // Compares the names and their order, so adding, dropping or reordering a form field breaks
    // this test.
    QCOMPARE(request.fields,
             (std::vector<std::string>{"name", "email", "phone", "course", "notes"}));
    // The form is emptied, so the button is off until the next account is typed.
    QVERIFY(form.mandatory[0].text().isEmpty());
    QVERIFY(form.optional[1].text().isEmpty());
    QVERIFY(!form.submit.interactable());
}

void TestUserForm::failuresAreToldAndKeepTheTexts_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("failure");  // an HTTP status the server answers with; 0 none
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("told");
    QTest::newRow("e-mail in use")
        << "director.luis@jardin.demo"
        << "familia.gomez@jardin.demo" << 0 << false << "Ya existe una cuenta con ese correo";
    QTest::newRow("a teacher") << "maestra.ana@jardin.demo"
                               << "nueva@jardin.demo" << 0 << false
                               << "Solo la dirección puede crear cuentas";
    QTest::newRow("server error") << "director.luis@jardin.demo"
                                  << "nueva@jardin.demo" << 500 << false
                                  << "Fallo simulado del servidor";
    QTest::newRow("no connection")
        << "director.luis@jardin.demo"
        << "nueva@jardin.demo" << 0 << true
        << "No se pudo crear la cuenta. Revisa tu conexión a internet e inténtalo de nuevo.";
}

void TestUserForm::failuresAreToldAndKeepTheTexts() {
    QFETCH(QString, account);
    QFETCH(QString, email);
    QFETCH(int, failure);
    QFETCH(bool, serverDown);
    QFETCH(QString, told);
    // Replaces the director's session from init() and has to happen while the server is still
    // running, before the row may stop it.
    QVERIFY(backend_->signIn(account));
    if (failure)
        backend_->server().setFailure("createUser", failure);
    if (serverDown)
        backend_->server().stop();
    Form form;
    platform_->tick();
    test::LogRecorder log("jardin.accounts");
    form.fill("Ana Sol", email, "600", "Sala 1");
    form.form.PressEnter();
    // Each row ends in an error, so the visible error label is the common signal that the attempt
    // is over.
    QVERIFY(platform_->waitFor([&] { return form.error.active(); }));
    QCOMPARE(form.error.text(), told);
    QCOMPARE(log.count("usuario creado"), 0);
    QVERIFY(!form.password.active());
    // Unlike after a success, the typed texts stay, so the user can correct them and try again.
    QCOMPARE(form.mandatory[1].text(), email);
    QCOMPARE(form.optional[0].text(), QString("Sala 1"));
    QVERIFY(form.submit.interactable());  // it may be sent again
}

void TestUserForm::refusedSessionIsRenewedOrTheTextsWait_data() {
    QTest::addColumn<bool>("renewable");
    QTest::newRow("renewed") << true;
    QTest::newRow("not renewable") << false;
}

// Renewed in place, the refused account goes out once more and the form ends as after any
// creation; otherwise the texts stay and the form says the session expired.
void TestUserForm::refusedSessionIsRenewedOrTheTextsWait() {
    QFETCH(bool, renewable);
    AutoLoginController::setUserID(test::kDirectorId);
    QVERIFY(test::rememberForRenewal(*platform_, test::kDirector, renewable ? "jardin123" : ""));
    Form form;
    platform_->tick();
    test::LogRecorder log("jardin.accounts");
    form.fill("Marta Ruiz", "marta.ruiz@jardin.demo", "600111222", "Sala 3");
    backend_->server().revokeSessions();

    form.form.PressEnter();
    QVERIFY(platform_->waitFor(
        [&] { return !form.manager.isSending() && WebClient::inFlight() == 0; }));
    QCOMPARE(createRequests(), renewable ? 2 : 1);
    QCOMPARE(backend_->received("login").size(), renewable ? 1 : 0);
    if (renewable) {
        QCOMPARE(log.count("usuario creado"), 1);
        QVERIFY(form.password.active());
        QCOMPARE(form.mandatory[0].text(), QString());
        QVERIFY(!form.error.active());
        return;
    }
    QVERIFY(form.error.active());
    QCOMPARE(form.error.text(), QString("Tu sesión expiró. Vuelve a iniciar sesión."));
    QCOMPARE(log.count("usuario creado"), 0);
    QCOMPARE(form.mandatory[0].text(), QString("Marta Ruiz"));
    QCOMPARE(form.mandatory[1].text(), QString("marta.ruiz@jardin.demo"));
    QCOMPARE(form.optional[0].text(), QString("Sala 3"));
    QVERIFY(form.submit.interactable());
}

void TestUserForm::anIncompleteFormIsNotSent() {
    Form form;
    platform_->tick();
    // Filled completely first and then made incomplete, so the form has been valid once before the
    // phone is removed.
    form.fill("Ana", "a@b.c", "600");
    form.mandatory[2].setText(QString());
    // Called directly, so the test does not depend on the disabled button to stop the request.
    form.form.PressEnter();
    // A few frames give a wrongly sent request the chance to show up before the count is read.
    platform_->tick(3);
    QCOMPARE(createRequests(), 0);
    QVERIFY(!form.error.active());
}

bool TestUserForm::signsIn(const QString& email, const QString& password) {
    std::optional<bool> signedIn;
    Routines routines;
    routines.start([](QString body, std::optional<bool>& signedIn) -> Routine {
        const auto result = co_await callUnread(
            WebServicesUtility::GetPostWebRequest(GameServices::login, body, false));
        signedIn = result.data() && result.data()->value("success", false);
    }(QStringLiteral(R"({"email":"%1","password":"%2"})").arg(email, password), signedIn));
    return platform_->waitFor([&] { return signedIn.has_value(); }) && *signedIn;
}

// The account was made but its answer was lost: the retry shows that account's password, the one
// that signs in, and no second account is made.
void TestUserForm::aRetryAfterALateAnswerShowsTheFirstAccountsPassword() {
    Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey, 300);
    auto& server = backend_->server();
    const auto accounts = server.createdRecords("createUser");
    server.setFault("createUser", server::ServerFault::LateAnswer);
    Form form;
    platform_->tick();
    form.fill("Marta Ruiz", "marta.ruiz@jardin.demo", "600111222", "Sala 3", "Llega en bus");
    form.form.PressEnter();
    QVERIFY(platform_->waitFor([&] { return form.error.active(); }));
    QCOMPARE(form.error.text(), QString::fromUtf8(AddUserManager::kNetworkErrorText));
    // The form gave up before the server was done: the answer it keeps ends the creation.
    QVERIFY(platform_->waitFor([&] { return server.keptAnswers() == 1; }));
    QCOMPARE(server.createdRecords("createUser"), accounts + 1);

    server.setFault("createUser", server::ServerFault::None);
    Platform::instance().settings().setValue(NetworkLimits::kTimeoutKey,
                                             NetworkLimits::kDefaultTimeoutMs);
    QVERIFY(form.submit.interactable());
    form.form.PressEnter();
    QVERIFY(platform_->waitFor([&] { return form.password.active(); }));
    QVERIFY(!form.error.active());
    QCOMPARE(form.result.text(),
             QStringLiteral("Cuenta creada para marta.ruiz@jardin.demo. Contraseña inicial:"));
    QCOMPARE(server.createdRecords("createUser"), accounts + 1);
    QVERIFY(signsIn("marta.ruiz@jardin.demo", form.password.text()));
}

// Supplies main() for this test program; the moc include below is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestUserForm)
#include "tst_user_form.moc"
