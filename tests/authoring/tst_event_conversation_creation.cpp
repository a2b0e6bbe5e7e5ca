// Events and new conversations for chosen receivers against the demo server: validation order,
// the date text, the forms, what the receivers' calendar and conversation list then show, and the
// failures (inputs and, for conversations, the file kept and the user told).

#include <QTest>
#include <QUrlQuery>

#include "CreationFixture.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "SignedInSession.h"
#include "StubHttpServer.h"
#include "authoring/CreateConversationManager.h"
#include "authoring/CreateEventManager.h"
#include "runtime/Ticks.h"
#include "runtime/view/Picture.h"
#include "session/AutoLoginController.h"

using namespace jardin;
using namespace jardin::test;

class TestEventConversationCreation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;
    PickedFiles files;

    template <typename Form>
    bool finished(Form& form) {
        // Whatever the press sent has been answered and handled, and the button takes presses
        // again.
        return settledAnswers(*platform, *backend, 0) >= 0 &&
               platform->waitFor([&] { return form.create.interactable(); });
    }
    // The events of March 2024 the signed-in family sees, by one of their fields.
    QStringList eventsOfMarch2024(const char* field = "description") {
        const auto data = fetch(
            *platform, WebServicesUtility::GetGetWebRequest(
                           GameServices::calendar, {{"MONTH", "month=3"}, {"YEAR", "year=2024"}}));
        QStringList out;
        for (const auto& e : data.value("events", nlohmann::json::array()))
            out << QString::fromStdString(e.value(field, ""));
        return out;
    }
    QStringList conversationTitles() {
        const auto data = fetch(
            *platform,
            WebServicesUtility::GetGetWebRequest(
                GameServices::conversation,
                {{"DATE", "date=" + QString::number(Ticks::fromLocal(platform->clock().now()))},
                 {"AMOUNT", "amount=50"}}));
        QStringList out;
        for (const auto& c : data.value("conversations", nlohmann::json::array()))
            out << QString::fromStdString(c.value("title", ""));
        return out;
    }

  private slots:
    void init() {
        // Fills both pointers. If this check fails, Qt Test skips the test function, so no test
        // runs without a session.
        QVERIFY(startSignedIn(platform, backend, QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
                              kTeacher, kTeacherId));
    }
    void cleanup() { stopSignedIn(platform, backend); }

    // An invalid QDate marks a text that must be refused. 31/2/2024 has the right shape but no
    // such day exists, while 29/2/2024 passes because 2024 is a leap year.
    void eventDateReadsOnlyDayMonthYear_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("5/3/2024") << "5/3/2024" << QDate(2024, 3, 5);
        QTest::newRow("05/03/2024") << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("29/2/2024") << "29/2/2024" << QDate(2024, 2, 29);
        QTest::newRow("31/2/2024") << "31/2/2024" << QDate();
        QTest::newRow("iso") << "2024-03-05" << QDate();
        QTest::newRow("dashes") << "5-3-2024" << QDate();
        QTest::newRow("short year") << "5/3/24" << QDate();
        QTest::newRow("trailing space") << "5/3/2024 " << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void eventDateReadsOnlyDayMonthYear() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // A refused text gives an empty optional, which value_or turns into the invalid date used
        // in the table.
        QCOMPARE(CreateEventManager::ParseEventDate(text).value_or(QDate()), date);
    }

    void eventValidationTellsReceiversFirstThenDescription() {
        EventForm form;
        LogRecorder log("jardin.authoring");
        form.screen.CreateEvent();
        QCOMPARE(form.alertText.text(), QStringLiteral("Debes seleccionar receptores"));
        form.choose("user", "Familia Gómez", kGomezId);
        form.screen.CreateEvent();
        QCOMPARE(form.alertText.text(), QStringLiteral("Debes agregar una descripción"));
        QVERIFY(log.contains("null description"));
        form.description.setText("Salida");
        form.date.setText("31/2/2024");
        form.screen.CreateEvent();
        QVERIFY(finished(form));
        QCOMPARE(form.hint.text(),
                 QStringLiteral("Fecha no válida: usa día/mes/año, por ejemplo 5/3/2024"));
        QCOMPARE(form.background.picture(), QStringLiteral("warning"));
        QCOMPARE(form.create.label(), QStringLiteral("CREAR EVENTO"));
        QVERIFY(backend->received("postCalendarEvent").isEmpty());
    }

    // The event is in the chosen family's calendar on its day, not in another family's.
    void eventReachesTheChosenFamiliesCalendar() {
        EventForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Bomberos en el jardín");
        form.description.setText("Visita de los bomberos");
        form.screen.SetPickedDate(2024, 3, 12);
        QCOMPARE(form.date.text(), QStringLiteral("12/3/2024"));
        form.screen.CreateEvent();
        QVERIFY(finished(form));
        QVERIFY(form.created.active());
        QCOMPARE(form.title.text(), QString());
        QCOMPARE(form.description.text(), QString());
        QCOMPARE(form.date.text(), QString());
        QCOMPARE(form.hint.text(),
                 QStringLiteral("Escribe la fecha como día/mes/año, por ejemplo 5/3/2024"));
        platform->clock().advance(3000);
        QVERIFY(platform->waitFor([&] { return !form.created.active(); }));

        QVERIFY(backend->signIn(kGomez));
        QVERIFY(eventsOfMarch2024().contains("Visita de los bomberos"));
        QVERIFY(eventsOfMarch2024("title").contains("Bomberos en el jardín"));
        QVERIFY(backend->signIn(kPerez));
        QVERIFY(!eventsOfMarch2024().contains("Visita de los bomberos"));
    }

    void eventFormCarriesTheTitleAndTheDayInTicks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("typed") << "Día del libro"
                               << "Día del libro";
        QTest::newRow("around spaces") << "  Cuentacuentos "
                                       << "Cuentacuentos";
        QTest::newRow("none") << ""
                              << "No_Title";
        QTest::newRow("only spaces") << "   "
                                     << "No_Title";
    }
    void eventFormCarriesTheTitleAndTheDayInTicks() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        EventForm form;
        form.choose("group", "Centro de padres", 0);
        form.title.setText(typed);
        form.description.setText("Traigan su libro favorito");
        form.date.setText("5/3/2024");
        StubHttpServer stub;
        QVERIFY(stub.listen());
        stub.setReply(200, R"({"operations":[{"dataType":"Boolean","errors":[],"data":true}]})");
        ServicesTestConfig::pointAt(stub.baseUrl());
        form.screen.CreateEvent();
        const bool sentOnce = platform->waitFor([&] { return !stub.requests.isEmpty(); });
        ServicesTestConfig::pointAt(backend->baseUrl());
        QVERIFY(sentOnce);
        const auto items =
            QUrlQuery(QString::fromUtf8(stub.requests[0].body)).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], (QPair<QString, QString>("Title", sent)));
        QCOMPARE(items[1], (QPair<QString, QString>("Description", "Traigan su libro favorito")));
        QCOMPARE(items[2], (QPair<QString, QString>("Date", "638451936000000000")));
        QCOMPARE(items[3].first, QStringLiteral("RecieversJson"));
    }

    void failedEventIsToldAndKeepsTheInputs() {
        EventForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.description.setText("Feria");
        form.date.setText("8/3/2024");
        backend->server().setFailure("postCalendarEvent", 500);
        form.screen.CreateEvent();
        QVERIFY(finished(form));
        QCOMPARE(form.alertText.text(),
                 QStringLiteral("No se pudo crear el evento. Revisa tu conexión e inténtalo de "
                                "nuevo."));
        QCOMPARE(form.description.text(), QStringLiteral("Feria"));
        QCOMPARE(form.date.text(), QStringLiteral("8/3/2024"));
        QVERIFY(!form.created.active());
    }

    // A conversation with a PDF for a group: each family of the group has it; the area is empty
    // afterwards, the first message too, the title stays.
    void conversationWithFileReachesEachFamily() {
        ConversationForm form;
        form.choose("group", "Centro de padres", 0);
        form.title.setText("Certificado");
        form.message.setText("Les dejo el certificado");
        ScriptedFilePicker::install()->queue(files.write("report.pdf", "%PDF-1.4 demo"));
        form.area.SelectFile();
        // The file is read after the pick returns, so creating before this wait could send the
        // conversation without it.
        QVERIFY(platform->waitFor([&] { return form.area.hasLoadedFile(); }));
        form.screen.CreateConversation();
        QVERIFY(finished(form));
        QVERIFY(form.created.active());
        const auto request = backend->received("createConversation").first();
        QVERIFY(request.contentType.starts_with("multipart/form-data"));
        // One more than the four fields of a conversation without a file; the extra one is the
        // attachment.
        QCOMPARE(request.fields.size(), 5u);
        QVERIFY(!form.area.hasLoadedFile());
        QCOMPARE(form.message.text(), QString());
        QCOMPARE(form.title.text(), QStringLiteral("Certificado"));

        QVERIFY(backend->signIn(kGomez));
        QVERIFY(conversationTitles().contains("Certificado"));
        // This family is not in the chosen group, so the title must be missing from its list.
        QVERIFY(backend->signIn(kPerez));
        QVERIFY(!conversationTitles().contains("Certificado"));
    }

    // Neither title nor message is filled in, and the request still goes out. With nothing
    // attached, the body is URL-encoded rather than multipart.
    void conversationWithoutFileIsUrlEncoded() {
        ConversationForm form;
        form.choose("user", "Familia Pérez", kPerezId);
        form.screen.CreateConversation();
        QVERIFY(finished(form));
        const auto request = backend->received("createConversation").first();
        QVERIFY(request.contentType.starts_with("application/x-www-form-urlencoded"));
        QCOMPARE(request.fields.size(), 4u);
    }

    void failedConversationKeepsTheFileAndSaysSo() {
        ConversationForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Autorización");
        form.message.setText("Por favor firmen");
        ScriptedFilePicker::install()->queue(files.write("autorizacion.pdf", "%PDF-1.4"));
        form.area.SelectFile();
        QVERIFY(platform->waitFor([&] { return form.area.hasLoadedFile(); }));
        backend->server().setFailure("createConversation", 500);
        form.screen.CreateConversation();
        QVERIFY(finished(form));
        QCOMPARE(form.alertText.text(),
                 QStringLiteral("No se pudo crear la conversación. Tu mensaje y el archivo siguen "
                                "aquí; inténtalo de nuevo."));
        QVERIFY(form.area.hasLoadedFile());
        QCOMPARE(form.files.count(), 1);
        QCOMPARE(form.message.text(), QStringLiteral("Por favor firmen"));
        backend->server().clearHooks();
        form.screen.CreateConversation();
        QVERIFY(finished(form));
        QVERIFY(form.created.active());
        QVERIFY(!form.area.hasLoadedFile());
    }

    // Creating for receivers is for staff; a family's token is refused with an envelope error.
    void familiesCannotCreateForReceivers() {
        QVERIFY(backend->signIn(kGomez));
        EventForm form;
        form.choose("user", "Familia Pérez", kPerezId);
        form.description.setText("Fiesta");
        form.date.setText("9/3/2024");
        form.screen.CreateEvent();
        QVERIFY(finished(form));
        QCOMPARE(form.alertText.text(),
                 QStringLiteral("No se pudo crear el evento. Revisa tu conexión e inténtalo de "
                                "nuevo."));
        QVERIFY(backend->signIn(kPerez));
        QVERIFY(!eventsOfMarch2024().contains("Fiesta"));
    }
};

QTEST_MAIN(TestEventConversationCreation)
#include "tst_event_conversation_creation.moc"
