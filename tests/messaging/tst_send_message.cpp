// Sending under an open thread against the demo server: the form and its encoding, the file, the
// thread re-opened after a send, and a failed send that keeps the text and the file.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "LogRecorder.h"
#include "MessagingFixture.h"
#include "RenewableSession.h"
#include "ScriptedFilePicker.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "SignedInSession.h"
#include "StubHttpServer.h"
#include "authoring/AttachFileInPostManagement.h"
#include "messaging/SendMessageButton.h"
#include "runtime/Ticks.h"
#include "runtime/view/Animator.h"
#include "services/SessionExpiry.h"
#include "services/WebClient.h"
#include "ui/AlertPanel.h"

using namespace jardin;
using namespace jardin::test;

class TestSendMessage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;
    // Belongs to the test object and is removed with it, so files written by one test last until
    // the end of the run.
    QTemporaryDir files;

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    bool openThread(Composer& composer, int conversation) {
        composer.scene.thread.ShowConversationMessages(conversation);
        return platform->waitFor(
            [&] { return !composer.scene.thread.instantiatedMessages().isEmpty(); });
    }
    void pick(Composer& composer, const QString& path) {
        ScriptedFilePicker* picker = ScriptedFilePicker::install();
        picker->queue(path);
        composer.area.SelectMediaFromGallery();
        QVERIFY(platform->waitFor([&] { return composer.area.hasLoadedFile(); }));
    }
    QList<DemoBackend::ReceivedRequest> sends() const { return backend->received("sendMessage"); }
    int fetchesOf(int conversation) const {
        int count = 0;
        for (const auto& request : backend->received("openConversation"))
            count += queryNumber(request, "conversationID") == conversation;
        return count;
    }

  private slots:
    void init() {
        QVERIFY(startSignedIn(platform, backend, QDateTime::currentDateTime(), kGomez, kGomezId));
    }
    void cleanup() {
        SessionExpiry::setRenewal({});
        stopSignedIn(platform, backend);
    }

    void nothingTypedNothingAttachedSendsNothing() {
        Composer composer;
        QVERIFY(openThread(composer, 2));
        composer.send.OnSendMessageClicked();
        // Only the thread's fetch was answered, and nothing else went out.
        QCOMPARE(settledAnswers(*platform, *backend, 1), 1);
        QVERIFY(sends().isEmpty());
    }

    void textIsSentAsThreeUrlEncodedFieldsAndShownAfterTheRefresh() {
        Composer composer;
        QVERIFY(openThread(composer, 2));
        const int fetchesBefore = backend->received("openConversation").size();
        composer.input.setText("¿Mañana hay salida?");
        composer.send.OnSendMessageClicked();
        QCOMPARE(composer.input.text(), QString());  // emptied at once
        // Conversation 2 starts with three messages, so the fourth is the one just sent.
        QVERIFY(platform->waitFor(
            [&] { return composer.scene.thread.instantiatedMessages().size() == 4; }));
        const auto request = sends().first();
        QCOMPARE(request.method, std::string("POST"));
        QVERIFY(request.contentType.starts_with("application/x-www-form-urlencoded"));
        auto fields = request.fields;  // the server lists them by name
        // Sorted because the server's record does not keep the order of the form. The next test
        // checks the real order along with the values.
        std::sort(fields.begin(), fields.end());
        QCOMPARE(fields, (std::vector<std::string>{"ConversationId", "CreationDate", "Message"}));
        QVERIFY(backend->received("openConversation").size() > fetchesBefore);
        QCOMPARE(composer.scene.own().first()->messageTMP()->text(),
                 QStringLiteral("¿Mañana hay salida?"));
    }

    // The values of the form, as a stub standing in for the backend receives them (the demo server
    // keeps no bodies).
    void formCarriesTheConversationTheTextAndNow() {
        Composer composer;
        QVERIFY(openThread(composer, 2));
        test::StubHttpServer stub;
        QVERIFY(stub.listen());
        // Redirected only now, since opening the thread above needs the demo server.
        test::ServicesTestConfig::pointAt(stub.baseUrl());
        composer.input.setText("¿Mañana hay salida?");
        composer.send.OnSendMessageClicked();
        const bool sent = platform->waitFor([&] { return !stub.requests.isEmpty(); });
        // Restored before the check below: a failed QVERIFY returns at once and would leave the
        // configuration pointing at a stub that is about to be destroyed.
        test::ServicesTestConfig::pointAt(backend->baseUrl());
        QVERIFY(sent);
        const QUrlQuery form(QString::fromUtf8(stub.requests.first().body));
        // QUrlQuery leaves a plus sign as it is, so the spaces of the text match only if they were
        // sent as %20.
        const auto items = form.queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0], (QPair<QString, QString>("ConversationId", "2")));
        QCOMPARE(items[1], (QPair<QString, QString>("Message", "¿Mañana hay salida?")));
        QCOMPARE(items[2].first, QStringLiteral("CreationDate"));
        // Can be compared exactly because the manual clock still shows the time of the click.
        QCOMPARE(items[2].second.toLongLong(), Ticks::fromLocal(platform->clock().now()));
    }

    void fileWithoutTextGoesMultipartAndIsServedBack() {
        Composer composer;
        QVERIFY(openThread(composer, 2));
        const QByteArray png = QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
            "1f15c4890000000d49444154789c6360f8ffff3f0005fe02fea7d6a4c90000000049454e44ae426082");
        pick(composer, writeFile("dibujo.png", png));
        QCOMPARE(composer.chips.count(), 1);
        composer.send.OnSendMessageClicked();
        QVERIFY(platform->waitFor(
            [&] { return composer.scene.thread.instantiatedMessages().size() == 4; }));
        const auto request = sends().first();
        QVERIFY(request.contentType.starts_with("multipart/form-data"));
        QVERIFY(composer.send.fileName().startsWith(QStringLiteral("%1_").arg(kGomezId)));
        // Sent: the chip and the file are gone; the thread shows the picture button.
        QVERIFY(!composer.area.hasLoadedFile());
        // Polls, because the chip may stay a little longer than the file it stands for.
        QTRY_COMPARE(composer.chips.count(), 0);
        MessagePrefab* newest = composer.scene.thread.instantiatedMessages().first();
        // No text was typed, so a fixed text takes its place in the thread.
        QCOMPARE(newest->messageTMP()->text(), QStringLiteral("Se envia archivo sin mensaje"));
        QVERIFY(newest->attachedFileBtn()->viewObject()->active());
        QCOMPARE(newest->attachedFileBtn()->content(), QStringLiteral("image/png"));
        // The server serves the bytes back with their media type.
        const QString url = newest->attachedFileBtn()->url();
        // Stays empty until the routine has an answer, which is what the wait below looks for.
        std::optional<WebResponse> served;
        Routines routines;
        routines.start([](QString url, std::optional<WebResponse>& served) -> Routine {
            served = co_await WebClient::send(WebRequest::get(url));
        }(url, served));
        QVERIFY(platform->waitFor([&] { return served.has_value(); }));
        QCOMPARE(served->body, png);
    }

    void failedSendKeepsTextAndFileAndResends_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("HTTP error") << 500;
        QTest::newRow("server unreachable") << 0;
    }
    void failedSendKeepsTextAndFileAndResends() {
        QFETCH(int, status);
        Composer composer;
        QVERIFY(openThread(composer, 3));
        pick(composer, writeFile("circular.pdf", "%PDF-1.4 demo"));
        if (status > 0)
            backend->server().setFailure("sendMessage", status);
        else
            backend->server().setDelay("sendMessage", 400);
        composer.input.setText("Adjunto el certificado");
        composer.send.OnSendMessageClicked();
        composer.input.setText("y algo más");  // typed while the send is on its way
        if (status == 0)
            backend->server().stop();
        QVERIFY(platform->waitFor([&] { return composer.send.sending() == 0; }));
        QCOMPARE(composer.input.text(), QStringLiteral("Adjunto el certificado\ny algo más"));
        QVERIFY(composer.area.hasLoadedFile());
        QCOMPARE(composer.chips.count(), 1);
        QCOMPARE(composer.alertText.text(),
                 QStringLiteral("No se pudo enviar el mensaje. Inténtalo de nuevo."));
        if (status == 0)
            return;
        // A second press sends both texts with the file.
        backend->server().clearHooks();
        composer.send.OnSendMessageClicked();
        QVERIFY(platform->waitFor([&] { return !composer.area.hasLoadedFile(); }));
        QVERIFY(platform->waitFor(
            [&] { return composer.scene.thread.instantiatedMessages().size() == 3; }));
        MessagePrefab* newest = composer.scene.thread.instantiatedMessages().first();
        QCOMPARE(newest->messageTMP()->text(),
                 QStringLiteral("Adjunto el certificado\ny algo más"));
        QCOMPARE(newest->attachedFileBtn()->content(), QStringLiteral("application/pdf"));
    }

    // The session is refused under the send: renewed with the remembered credentials, the same
    // message goes out once more and the composer ends as after any send; without a renewal the
    // text comes back, the file stays and the user is told to sign in.
    void refusedSendAfterARenewalOrNot_data() {
        QTest::addColumn<bool>("renewable");
        QTest::newRow("renewed") << true;
        QTest::newRow("not renewable") << false;
    }
    void refusedSendAfterARenewalOrNot() {
        QFETCH(bool, renewable);
        QVERIFY(rememberForRenewal(*platform, kGomez, renewable ? "jardin123" : ""));
        Composer composer;
        QVERIFY(openThread(composer, 3));
        pick(composer, writeFile("nota.pdf", "%PDF-1.4 demo"));
        composer.input.setText("Les mando el dibujo");
        backend->server().revokeSessions();

        composer.send.OnSendMessageClicked();
        QVERIFY(platform->waitFor(
            [&] { return composer.send.sending() == 0 && WebClient::inFlight() == 0; }));
        QCOMPARE(sends().size(), renewable ? 2 : 1);
        QCOMPARE(backend->received("login").size(), renewable ? 1 : 0);
        if (renewable) {
            QVERIFY(!sends().last().user.empty());
            QCOMPARE(composer.input.text(), QString());
            QVERIFY(!composer.area.hasLoadedFile());
            QCOMPARE(composer.alertText.text(), QString());
            return;
        }
        QCOMPARE(composer.input.text(), QStringLiteral("Les mando el dibujo"));
        QVERIFY(composer.area.hasLoadedFile());
        QCOMPARE(composer.alertText.text(),
                 QStringLiteral("Tu sesión expiró. Vuelve a iniciar sesión."));
    }

    // A message sent again after a failure is the same creation: the same key, whatever the clock
    // says by then; changed text, or the same text after a success, is a new message.
    void resentMessageKeepsItsKeyUntilItIsNew() {
        Composer composer;
        QVERIFY(openThread(composer, 2));
        test::StubHttpServer stub;
        QVERIFY(stub.listen());
        int failuresLeft = 2;
        stub.setHandler([&](const test::StubHttpServer::Request& request) {
            if (request.target.startsWith("/api/conversation/message") && failuresLeft-- > 0)
                return test::StubHttpServer::Reply(500);
            return test::StubHttpServer::Reply(
                200, R"({"operations":[{"dataType":"sendMessage","errors":[],"data":{}}]})");
        });
        test::ServicesTestConfig::pointAt(stub.baseUrl());
        const auto messageRequests = [&] {
            QList<test::StubHttpServer::Request> sent;
            for (const auto& request : std::as_const(stub.requests))
                if (request.target.startsWith("/api/conversation/message"))
                    sent << request;
            return sent;
        };
        const auto send = [&](const QString& text) {
            composer.input.setText(text);
            platform->clock().setNow(platform->clock().now().addSecs(30));
            const qsizetype before = messageRequests().size();
            composer.send.OnSendMessageClicked();
            return platform->waitFor([&] {
                return messageRequests().size() == before + 1 && composer.send.sending() == 0 &&
                       WebClient::inFlight() == 0;
            });
        };
        QVERIFY(send("Llego tarde"));
        QCOMPARE(composer.input.text(), QStringLiteral("Llego tarde"));  // given back
        QVERIFY(send(composer.input.text()));
        QVERIFY(send("Llego tarde, perdón"));
        QVERIFY(composer.input.text().isEmpty());  // taken
        QVERIFY(send("Llego tarde, perdón"));
        test::ServicesTestConfig::pointAt(backend->baseUrl());

        QList<QByteArray> keys, bodies;
        for (const auto& request : messageRequests()) {
            keys << request.header("Idempotency-Key").value_or(QByteArray());
            bodies << request.body;
        }
        QCOMPARE(keys.size(), 4);
        QVERIFY(!QUuid::fromString(QString::fromLatin1(keys[0])).isNull());
        QCOMPARE(keys[1], keys[0]);
        QCOMPARE(bodies[1], bodies[0]);
        QVERIFY(keys[2] != keys[0]);
        QVERIFY(keys[3] != keys[2] && keys[3] != keys[0]);
    }

    // A send whose answer arrives after the user left its thread neither shows that thread again
    // nor starts its 3-second refresh.
    void aSendEndingAfterItsThreadWasLeftLeavesItClosed_data() {
        QTest::addColumn<QString>("leave");
        QTest::newRow("thread closed") << "close";
        QTest::newRow("another panel shown") << "hide";
        QTest::newRow("another thread opened") << "other";
    }
    void aSendEndingAfterItsThreadWasLeftLeavesItClosed() {
        QFETCH(QString, leave);
        Composer composer;
        ConversationMessagesPanel& thread = composer.scene.thread;
        QVERIFY(openThread(composer, 2));
        backend->server().setDelay("sendMessage", 300);
        composer.input.setText("Hoy lo retira su abuela");
        composer.send.OnSendMessageClicked();
        QVERIFY(platform->waitFor([&] { return sends().size() == 1; }));
        if (leave == "close")
            thread.CloseConversation();
        else if (leave == "hide")
            thread.SetPanelStatus(false);
        else
            QVERIFY(openThread(composer, 1));
        QSignalSpy rebuilt(&thread, &ConversationMessagesPanel::messagesRebuilt);

        QVERIFY(platform->waitFor([&] { return composer.send.sending() == 0; }));
        QCOMPARE(composer.send.routines.count(), 0);
        platform->tick(3);
        const int fetchesOfTheLeftThread = fetchesOf(2);
        platform->clock().advance(3000);
        platform->tick(3);
        QVERIFY(platform->waitFor([] { return WebClient::inFlight() == 0; }));
        QCOMPARE(fetchesOf(2), fetchesOfTheLeftThread);
        QCOMPARE(rebuilt.count(), 0);
        if (leave == "other") {
            QVERIFY(thread.isOpen());
            QCOMPARE(thread.ActiveConversation(), 1);
        } else {
            QVERIFY(!thread.isOpen());
            QVERIFY(!composer.scene.threadRoot.active());
        }
        QVERIFY(composer.alertText.text().isEmpty());
    }

    void lineCheckLogsTheCountAndLeavesTheCaret() {
        Composer composer;
        LogRecorder log("jardin.messaging");
        composer.input.setText("uno\ndos\ntres");
        // Position 4 is just after "uno" and its line break, so a caret moved to either end of the
        // text would be noticed.
        composer.input.setCaret(4);
        composer.send.CheckLine();
        QVERIFY(log.contains("lineCount: 3"));
        QCOMPARE(composer.input.caret(), 4);
        composer.input.setText("una línea");
        composer.send.CheckLine();
        QVERIFY(log.contains("lineCount: 1"));
    }
};

QTEST_GUILESS_MAIN(TestSendMessage)
#include "tst_send_message.moc"
