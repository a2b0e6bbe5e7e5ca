// The creation forms when the backend refuses the session: renewed in place, the refused
// creation is sent again once and the form ends as after any success; when the session cannot
// be renewed, or the second send fails too, the form keeps what was typed and picked and says why.

#include <QSignalSpy>
#include <QTest>

#include "CreationFixture.h"
#include "RenewableSession.h"
#include "SignedInSession.h"
#include "services/SessionExpiry.h"
#include "services/SessionToken.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"

using namespace jardin;
using namespace jardin::test;

namespace {

const QString kExpired = QStringLiteral("Tu sesión expiró. Vuelve a iniciar sesión.");

// How the test fills, sends and reads each form.
template <typename Form>
struct Drive;

template <>
struct Drive<StaffForm> {
    static constexpr auto kOperation = "createTeacherPost";
    static inline const QString& account = kTeacher;
    static constexpr qint32 kUser = kTeacherId;
    static inline const QString kFailed =
        QStringLiteral("No se pudo crear la publicación. Revisa tu conexión e inténtalo de nuevo.");
    static void fill(StaffForm& form, TestPlatform& platform, PickedFiles& files) {
        form.choose("group", "Centro de padres", 0);
        form.title.setText("Salida al parque");
        form.description.setText("Traigan gorro");
        QVERIFY(PickedFiles::pick(platform, form.area, files.write("parque.png", tinyPng())));
    }
    static void send(StaffForm& form) { form.screen.CreatePost(); }
    static bool kept(StaffForm& form) {
        return form.title.text() == "Salida al parque" &&
               form.description.text() == "Traigan gorro" &&
               form.area.instantiatedFileObjects().size() == 1 && form.chosen.count() == 1;
    }
    static bool cleared(StaffForm& form) {
        return form.title.text().isEmpty() && form.description.text().isEmpty() &&
               form.area.instantiatedFileObjects().isEmpty();
    }
};

template <>
struct Drive<FamilyForm> {
    static constexpr auto kOperation = "createParentPost";
    static inline const QString& account = kGomez;
    static constexpr qint32 kUser = kGomezId;
    static inline const QString kFailed = Drive<StaffForm>::kFailed;
    static void fill(FamilyForm& form, TestPlatform& platform, PickedFiles& files) {
        form.title.setText("Cumpleaños de Sofía");
        form.description.setText("¡Gracias a todos!");
        QVERIFY(PickedFiles::pick(platform, form.area, files.write("torta.png", tinyPng())));
    }
    static void send(FamilyForm& form) { form.screen.CreatePost(); }
    static bool kept(FamilyForm& form) {
        return form.title.text() == "Cumpleaños de Sofía" &&
               form.description.text() == "¡Gracias a todos!" &&
               form.area.instantiatedFileObjects().size() == 1;
    }
    static bool cleared(FamilyForm& form) {
        return form.title.text().isEmpty() && form.description.text().isEmpty() &&
               form.area.instantiatedFileObjects().isEmpty();
    }
};

template <>
struct Drive<EventForm> {
    static constexpr auto kOperation = "postCalendarEvent";
    static inline const QString& account = kTeacher;
    static constexpr qint32 kUser = kTeacherId;
    static inline const QString kFailed =
        QStringLiteral("No se pudo crear el evento. Revisa tu conexión e inténtalo de nuevo.");
    static void fill(EventForm& form, TestPlatform&, PickedFiles&) {
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Bomberos");
        form.description.setText("Visita de los bomberos");
        form.date.setText("12/3/2024");
    }
    static void send(EventForm& form) { form.screen.CreateEvent(); }
    static bool kept(EventForm& form) {
        return form.title.text() == "Bomberos" &&
               form.description.text() == "Visita de los bomberos" &&
               form.date.text() == "12/3/2024" && form.chosen.count() == 1;
    }
    static bool cleared(EventForm& form) {
        return form.title.text().isEmpty() && form.description.text().isEmpty() &&
               form.date.text().isEmpty();
    }
};

template <>
struct Drive<ConversationForm> {
    static constexpr auto kOperation = "createConversation";
    static inline const QString& account = kTeacher;
    static constexpr qint32 kUser = kTeacherId;
    static inline const QString kFailed = QStringLiteral(
        "No se pudo crear la conversación. Tu mensaje y el archivo siguen aquí; inténtalo de "
        "nuevo.");
    static void fill(ConversationForm& form, TestPlatform& platform, PickedFiles& files) {
        form.choose("user", "Familia Pérez", kPerezId);
        form.title.setText("Autorización");
        form.message.setText("Por favor firmen");
        ScriptedFilePicker::install()->queue(files.write("autorizacion.pdf", "%PDF-1.4 demo"));
        form.area.SelectFile();
        QVERIFY(platform.waitFor([&] { return form.area.hasLoadedFile(); }));
    }
    static void send(ConversationForm& form) { form.screen.CreateConversation(); }
    static bool kept(ConversationForm& form) {
        return form.title.text() == "Autorización" && form.message.text() == "Por favor firmen" &&
               form.area.hasLoadedFile() && form.chosen.count() == 1;
    }
    // The title stays after a conversation is created; the message and the file go.
    static bool cleared(ConversationForm& form) {
        return form.message.text().isEmpty() && !form.area.hasLoadedFile();
    }
};

// Runs `body` with the form type a data row names.
template <typename Body>
void withForm(const QString& name, Body body) {
    if (name == "staff post")
        body.template operator()<StaffForm>();
    else if (name == "family post")
        body.template operator()<FamilyForm>();
    else if (name == "event")
        body.template operator()<EventForm>();
    else if (name == "conversation")
        body.template operator()<ConversationForm>();
    else
        QFAIL("no such form");
}

}  // namespace

class TestCreationThroughExpiry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;
    PickedFiles files;

    // Requests of an operation that reached the server with a valid session, and without one.
    int accepted(const QString& operation) const {
        int count = 0;
        for (const auto& request : backend->received(operation))
            count += request.user.empty() ? 0 : 1;
        return count;
    }
    int refused(const QString& operation) const {
        return backend->received(operation).size() - accepted(operation);
    }
    template <typename Form>
    bool finished(Form& form) {
        return platform->waitFor(
            [&] { return form.create.interactable() && WebClient::inFlight() == 0; });
    }
    template <typename Form>
    void signInAs() {
        QVERIFY(backend->signIn(Drive<Form>::account));
        AutoLoginController::setUserID(Drive<Form>::kUser);
    }
    static void addForms() {
        QTest::addColumn<QString>("form");
        for (const char* name : {"staff post", "family post", "event", "conversation"})
            QTest::newRow(name) << QString(name);
    }

  private slots:
    void init() {
        QVERIFY(startSignedIn(platform, backend, QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
                              kTeacher, kTeacherId));
    }
    void cleanup() {
        SessionExpiry::setRenewal({});
        stopSignedIn(platform, backend);
    }

    void refusedCreationGoesOutOnceAfterARenewal_data() { addForms(); }
    void refusedCreationGoesOutOnceAfterARenewal() {
        QFETCH(QString, form);
        withForm(form, [this]<typename Form>() {
            using D = Drive<Form>;
            signInAs<Form>();
            QVERIFY(rememberForRenewal(*platform, D::account));
            Form form;
            D::fill(form, *platform, files);
            const QString expiredToken = SessionToken::value();
            backend->server().revokeSessions();

            D::send(form);
            QVERIFY(finished(form));
            QCOMPARE(backend->received("login").size(), 1);
            QVERIFY(SessionToken::value() != expiredToken);
            QCOMPARE(refused(D::kOperation), 1);
            QCOMPARE(accepted(D::kOperation), 1);
            QCOMPARE(backend->received(D::kOperation).size(), 2);
            QVERIFY(D::cleared(form));
            QVERIFY(form.created.active());
            QCOMPARE(form.alertText.text(), QString());
        });
    }

    // The renewed session's second send fails for another reason: told as any failure, nothing
    // lost, not sent a third time.
    void failedSecondSendIsToldWithTheFormIntact_data() { addForms(); }
    void failedSecondSendIsToldWithTheFormIntact() {
        QFETCH(QString, form);
        withForm(form, [this]<typename Form>() {
            using D = Drive<Form>;
            signInAs<Form>();
            QVERIFY(rememberForRenewal(*platform, D::account));
            Form form;
            D::fill(form, *platform, files);
            backend->server().revokeSessions();
            backend->server().setDelay("login", 300);

            D::send(form);
            QVERIFY(platform->waitFor([&] { return backend->received("login").size() == 1; }));
            backend->server().setFailure(D::kOperation, 500);
            QVERIFY(finished(form));
            QCOMPARE(backend->received(D::kOperation).size(), 2);
            QCOMPARE(form.alertText.text(), D::kFailed);
            QVERIFY(D::kept(form));
            QVERIFY(!form.created.active());
        });
    }

    // Nothing remembered to renew with: the form says the session expired, keeps everything,
    // and sends nothing by itself once the user is signed in again.
    void withoutARenewalTheFormWaitsForTheUser_data() { addForms(); }
    void withoutARenewalTheFormWaitsForTheUser() {
        QFETCH(QString, form);
        withForm(form, [this]<typename Form>() {
            using D = Drive<Form>;
            signInAs<Form>();
            QVERIFY(rememberForRenewal(*platform, D::account, QString()));
            Form form;
            D::fill(form, *platform, files);
            backend->server().revokeSessions();
            QSignalSpy expired(&SessionExpiry::instance(), &SessionExpiry::expired);

            D::send(form);
            QVERIFY(finished(form));
            QTRY_COMPARE(expired.size(), 1);
            QCOMPARE(form.alertText.text(), kExpired);
            QVERIFY(D::kept(form));
            QVERIFY(!form.created.active());
            QCOMPARE(backend->received(D::kOperation).size(), 1);
            QCOMPARE(backend->received("login").size(), 0);

            const int answered = backend->answered();
            signInAs<Form>();
            QVERIFY(platform->waitFor([] { return WebClient::inFlight() == 0; }));
            QCOMPARE(backend->answered(), answered);
            QVERIFY(D::kept(form));
        });
    }
};

QTEST_MAIN(TestCreationThroughExpiry)
#include "tst_creation_through_expiry.moc"
