// The conversation list and the thread against the demo server, with the manual clocks: the list
// request and its entries, the refresh chain and its filter, own and others' messages,
// attachments, deletion with its confirmation, and what another family may not see or do.

#include <QSignalSpy>
#include <QTest>

#include "LogRecorder.h"
#include "MessagingFixture.h"
#include "ServerFault.h"
#include "SettledAnswers.h"
#include "SignedInSession.h"
#include "messaging/ChangeMessageFilter.h"
#include "runtime/ApplicationState.h"
#include "services/Call.h"
#include "services/SessionToken.h"
#include "services/WebClient.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// Holds the results of the three calls in intrude(), one outcome per call in call order. The test
// waits until the list has three entries, so the list is also the sign that the routine has run to
// its end.
struct Intrusion {
    QList<CallOutcome> outcomes;
    bool anyData = false;
};

// Searches the raw body instead of the parsed result, so an answer that reports an error but still
// carries messages is caught as well. The flag is OR-ed: once one body held "senderId", a later
// answer cannot reset it.
template <typename T>
void note(Intrusion& intrusion, const CallResult<T>& result) {
    intrusion.outcomes.append(result.outcome);
    intrusion.anyData = intrusion.anyData || result.response.body.contains("senderId");
}

// Opens, writes to and deletes from Gómez's first conversation with the session's token.
Routine intrude(Intrusion& intrusion) {
    // The two values differ in shape. Opening passes the whole pair conversationID=1, while
    // deletion passes the bare number, which the server receives as the id of a message.
    const UrlParams open{{QStringLiteral("CONVERSATIONID"), QStringLiteral("conversationID=1")}};
    const UrlParams remove{{QStringLiteral("CONVERSATIONID"), QStringLiteral("1")}};
    note(intrusion, co_await call<Messages>(WebServicesUtility::GetGetWebRequest(
                        GameServices::openConversation, open)));
    WebForm form;
    form.addField(QStringLiteral("ConversationId"), QStringLiteral("1"));
    form.addField(QStringLiteral("Message"), QStringLiteral("intruso"));
    form.addField(QStringLiteral("CreationDate"), QStringLiteral("638451936000000000"));
    note(intrusion, co_await call<Messages>(WebServicesUtility::GetFormPostWebRequest(
                        GameServices::sendMessage, form)));
    // Deletion answers with plain JSON instead of Messages, which is why note() is a template.
    // Each co_await finishes before the next request is built, so the server gets open, send and
    // delete in that order.
    note(intrusion, co_await call<nlohmann::json>(WebServicesUtility::GetDeleteWebRequest(
                        GameServices::deleteMessage, remove)));
}

// Odd numbers give an own message and even ones a message from sender 3, so a run of them mixes
// both kinds of view. For example, numbered(3) is an own message with text "3" and id 103.
Message numbered(int i) {
    Message message;
    message.senderId = i % 2 ? kGomezId : 3;
    message.text = QString::number(i);
    message.messageId = 100 + i;
    return message;
}

}  // namespace

class TestConversations : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;

    // Counts anew from the server's record on each call, so it can serve as a waitFor() condition.
    // The default of -1 takes every openConversation request; zero or more takes only those whose
    // query names that conversation.
    int fetches(int conversation = -1) const {
        int count = 0;
        for (const auto& request : backend->received("openConversation"))
            count += conversation < 0 || queryNumber(request, "conversationID") == conversation;
        return count;
    }
    // Both conditions are needed. The entry count alone could be met by entries of an earlier
    // showing while a new request is loading, and the loading sign alone is also off after a
    // failed request. The result goes back to the caller, whose QVERIFY then fails at its own
    // line.
    bool waitListed(MessagingScene& scene, int entries) {
        return platform->waitFor([&] {
            return !scene.listLoading.active() &&
                   scene.list.previewMessagesSpawned().size() == entries;
        });
    }
    // The size must match exactly, so a doubled or overfull thread fails as well. A count that is
    // already on screen satisfies it at once, which is why the refresh test waits for 4 after
    // having seen 3.
    bool waitMessages(MessagingScene& scene, int count) {
        return platform->waitFor(
            [&] { return scene.thread.instantiatedMessages().size() == count; });
    }
    // Runs the 3-second wait of the chain once.
    void nextRefresh() {
        // The clock moves before the tick, so the tick finds the three seconds over. This only
        // sets off the request; its answer arrives in real time and has to be waited for
        // separately.
        platform->clock().advance(3000);
        platform->tick();
    }

  private slots:
    // Runs before each test function and each data row. When its QVERIFY fails, Qt Test skips the
    // test function. Tests that need the other family sign in again themselves.
    void init() {
        QVERIFY(startSignedIn(platform, backend, QDateTime::currentDateTime(), kGomez, kGomezId));
    }
    // Qt Test also calls this after a test that a failed check left early, so the teardown belongs
    // here and not at the end of the tests.
    void cleanup() { stopSignedIn(platform, backend); }

    void listShowsTitlesOrLastTextsAndHidesTheFirst() {
        MessagingScene scene;
        scene.list.SetPanelStatus(true);
        QVERIFY(waitListed(scene, 3));
        const auto request = backend->received("conversation").first();
        QCOMPARE(request.method, std::string("GET"));
        QCOMPARE(queryNumber(request, "amount"), 10);
        QVERIFY(
            QUrlQuery(QString::fromStdString(request.query)).queryItemValue("date").toLongLong() >
            600000000000000000LL);

        const auto entries = scene.list.previewMessagesSpawned();
        QCOMPARE(entries[0]->messagePreviewTMP()->text(), QStringLiteral("Reunión de apoderados"));
        QCOMPARE(entries[1]->messagePreviewTMP()->text(),
                 QStringLiteral("¡Qué lindo! Gracias por la foto."));
        QCOMPARE(entries[2]->messagePreviewTMP()->text(), QStringLiteral("Horario de invierno"));
        QVERIFY(entries[1]->messageDateTMP()->text().contains(" a las "));
        QVERIFY(!entries[0]->viewObject()->active());
        QVERIFY(entries[1]->viewObject()->active() && entries[2]->viewObject()->active());
        // Only the first conversation is unread: its state goes to the control that opens it.
        QVERIFY(entries[0]->notSeenLook());
        QVERIFY(!entries[1]->notSeenLook() && !entries[2]->notSeenLook());
        QCOMPARE(scene.conversationImage.picture(), QStringLiteral("not-seen"));

        entries[1]->OnConversationClick();
        QCOMPARE(scene.thread.ActiveConversation(), entries[1]->GetConversationID());
        QVERIFY(scene.threadRoot.active());
        scene.list.OnNewMessageClicked();
        QCOMPARE(scene.thread.ActiveConversation(), entries[0]->GetConversationID());
        QVERIFY(scene.messageInput.active());
    }

    void readFirstConversationGivesTheControlItsPictureBack() {
        // Reading the first conversation makes Pérez's list start with a read one.
        QVERIFY(backend->signIn(kPerez));
        AutoLoginController::setUserID(kPerezId);
        MessagingScene scene;
        scene.list.SetPanelStatus(true);
        QVERIFY(waitListed(scene, 2));
        QCOMPARE(scene.conversationImage.picture(), QStringLiteral("not-seen"));
        scene.list.OnNewMessageClicked();
        QVERIFY(waitMessages(scene, 2));
        scene.list.SetPanelStatus(true);
        QVERIFY(waitListed(scene, 2));
        QCOMPARE(scene.conversationImage.picture(), QStringLiteral("new-message"));
        // Seen and not-seen looks follow the pointer.
        PreviewMessage* entry = scene.list.previewMessagesSpawned()[1];
        entry->OnPointerDown();
        QVERIFY(entry->notSeenLook());
        entry->OnPointerExit();
        QVERIFY(!entry->notSeenLook());
    }

    void showingTwiceKeepsOnlyTheSecondAnswer() {
        MessagingScene scene;
        backend->server().setDelay("conversation", 300);
        scene.list.SetPanelStatus(true);
        scene.list.OnNewMessageClicked();  // nothing has arrived yet
        QVERIFY(!scene.threadRoot.active());
        scene.list.SpawnConversations();
        QVERIFY(waitListed(scene, 3));
        // The first request was abandoned, before it reached the server or after; every list
        // request that reached it has been answered, the late one too, and nothing else came.
        const int lists = static_cast<int>(backend->received("conversation").size());
        QVERIFY(lists == 1 || lists == 2);
        QCOMPARE(settledAnswers(*platform, *backend, lists), lists);
        QCOMPARE(scene.entries.count(), 3);
    }

    void failedListStaysEmpty() {
        MessagingScene scene;
        LogRecorder log;
        // Must be set before the panel is shown, because showing it sends the request. The loading
        // sign has to go off after a failure too, and the test uses that as its signal.
        backend->server().setFailure("conversation", 500);
        scene.list.SetPanelStatus(true);
        QVERIFY(platform->waitFor([&] { return !scene.listLoading.active(); }));
        QCOMPARE(scene.entries.count(), 0);
        QVERIFY(log.contains("/api/conversation?date=") && log.contains("Internal Server Error"));
    }

    // The button of the shown tab is the one that cannot be pressed, so "C" expects false for the
    // conversation button and true for the notice button. The filter starts on "N", so the rows
    // "X" and "c" expect the same values as "N" to show that nothing moved.
    void tabSwitch_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("conversationTab");
        QTest::addColumn<bool>("noticeTab");
        QTest::addColumn<bool>("defaultShown");
        QTest::newRow("C") << "C" << false << true << true;
        QTest::newRow("N") << "N" << true << false << false;
        QTest::newRow("other values change nothing") << "X" << true << false << false;
        QTest::newRow("compared exactly") << "c" << true << false << false;
    }
    void tabSwitch() {
        QFETCH(QString, value);
        Button conversation, notice;
        ViewObject defaultView, history;
        ChangeMessageFilter filter;
        filter.setButtons(&conversation, &notice);
        filter.setViews(&defaultView, &history);
        filter.complete();
        platform->tick();  // "N" on the first frame
        // Pins the starting state. Without it, the rows that expect no change could not tell an
        // ignored value from one that switched to the notices.
        QVERIFY(!notice.interactable() && !defaultView.active() && history.active());
        filter.PressConversationOrNotice(value);
        QTEST(conversation.interactable(), "conversationTab");
        QTEST(notice.interactable(), "noticeTab");
        QTEST(defaultView.active(), "defaultShown");
        // The two views exclude each other, whichever value was pressed.
        QCOMPARE(history.active(), !defaultView.active());
    }

    void threadShowsOwnAndOthersInTheAnswersOrder() {
        MessagingScene scene;
        scene.thread.ShowConversationMessages(1);
        QVERIFY(scene.threadLoading.active());
        QVERIFY(waitMessages(scene, 6));
        QVERIFY(!scene.threadLoading.active());
        QCOMPARE(scene.own().size(), 2);
        QCOMPARE(scene.others().size(), 4);
        // The thread keeps the answer it was built from, so each view can be compared with the
        // message at the same index.
        const auto& answer = *scene.thread.oldMessages().messages;
        const auto views = scene.thread.instantiatedMessages();
        for (int i = 0; i < views.size(); ++i) {
            QCOMPARE(views[i]->GetID(), answer[i].messageId);
            // The cast gives null for a view of another class, so the comparison works both ways:
            // own messages must be LocalMessagePrefab and others' messages must not.
            QCOMPARE(qobject_cast<LocalMessagePrefab*>(views[i]) != nullptr,
                     answer[i].senderId == kGomezId);
        }
        QCOMPARE(scene.others().first()->senderNameTMP()->text(), QStringLiteral("Ana Fernández"));
        for (LocalMessagePrefab* own : scene.own())
            QVERIFY(own->deleteButton()->active());
        // The circular goes as a file button; messages without a file have none.
        int withFile = 0;
        // Goes through all six views and counts, so a file button that wrongly appears on a second
        // message fails the test as well as a missing one.
        for (MessagePrefab* view : views) {
            if (view->attachedFileBtn()->viewObject()->active()) {
                ++withFile;
                QVERIFY(view->attachedFileBtn()->url().endsWith("/media/circular.pdf"));
                QCOMPARE(view->attachedFileBtn()->buttonText()->text(),
                         QStringLiteral("ARCHIVO ADJUNTO"));
            }
        }
        QCOMPARE(withFile, 1);
    }

    void refreshEveryThreeSecondsRebuildsOnlyForMore() {
        MessagingScene scene;
        scene.thread.ShowConversationMessages(2);
        QVERIFY(waitMessages(scene, 3));
        QCOMPARE(fetches(), 1);
        const auto before = scene.thread.instantiatedMessages();
        nextRefresh();
        QVERIFY(platform->waitFor([&] { return fetches() == 2; }));
        QCOMPARE(settledAnswers(*platform, *backend, 2), 2);    // the second answer was handled
        QCOMPARE(scene.thread.instantiatedMessages(), before);  // same answer: nothing rebuilt

        // A new message from elsewhere: the next answer has one more.
        const std::string token = backend->server().issueTokenFor(kGomez.toStdString());
        SessionToken::set(QString::fromStdString(token));
        WebForm form;
        form.addField("ConversationId", "2");
        form.addField("Message", "Desde otro teléfono");
        form.addField("CreationDate", "638451936000000000");
        bool sent = false;
        Routines routines;
        routines.start([](WebForm form, bool& sent) -> Routine {
            const auto result = co_await call<Messages>(
                WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form));
            sent = result.hasData();
        }(form, sent));
        QVERIFY(platform->waitFor([&] { return sent; }));
        nextRefresh();
        QVERIFY(waitMessages(scene, 4));
        QCOMPARE(scene.own().first()->messageTMP()->text(), QStringLiteral("Desde otro teléfono"));
    }

    // The refresh asks with the last answer's validator: an unchanged thread comes back as a 304,
    // and the panel keeps its message views; a new message comes back in full with a new one.
    void unchangedRefreshIsAnsweredWithoutABodyAndKeepsTheViews() {
        MessagingScene scene;
        QSignalSpy rebuilt(&scene.thread, &ConversationMessagesPanel::messagesRebuilt);
        scene.thread.ShowConversationMessages(2);
        QVERIFY(waitMessages(scene, 3));
        QVERIFY(platform->waitFor([&] { return rebuilt.count() == 1; }));
        const auto before = scene.thread.instantiatedMessages();
        for (int refresh = 1; refresh <= 2; ++refresh) {
            nextRefresh();
            QCOMPARE(settledAnswers(*platform, *backend, 1 + refresh), 1 + refresh);
            QCOMPARE(backend->answeredUnchanged(), refresh);
        }
        QCOMPARE(scene.thread.instantiatedMessages(), before);
        QCOMPARE(rebuilt.count(), 1);

        bool sent = false;
        Routines routines;
        routines.start([](bool& sent) -> Routine {
            WebForm form;
            form.addField("ConversationId", "2");
            form.addField("Message", "Llegamos tarde");
            form.addField("CreationDate", "638451936000000000");
            const auto result = co_await call<Messages>(
                WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form));
            sent = result.hasData();
        }(sent));
        QVERIFY(platform->waitFor([&] { return sent; }));
        nextRefresh();
        QVERIFY(waitMessages(scene, 4));
        QCOMPARE(backend->answeredUnchanged(), 2);
        QCOMPARE(scene.own().first()->messageTMP()->text(), QStringLiteral("Llegamos tarde"));
        nextRefresh();
        QVERIFY(platform->waitFor([&] { return backend->answeredUnchanged() == 3; }));
        QVERIFY(platform->waitFor([] { return WebClient::inFlight() == 0; }));
        QCOMPARE(rebuilt.count(), 2);
    }

    // The server holds each answer for five seconds of real time. Opening plus two refreshes must
    // still give three requests, which shows that the chain counts its three seconds without
    // waiting for an answer.
    void fetchesDoNotWaitForEachOther() {
        MessagingScene scene;
        backend->server().setDelay("openConversation", 5000);
        scene.thread.ShowConversationMessages(3);
        nextRefresh();
        nextRefresh();
        QVERIFY(platform->waitFor([&] { return fetches(3) == 3; }));
        QVERIFY(scene.thread.isOpen());
        backend->server().clearHooks();
    }

    // Each row is the size of a second answer that follows a first one of four messages. Only a
    // larger one rebuilds: five replace the views, while four or three leave the existing four in
    // place.
    void filter_data() {
        QTest::addColumn<int>("arriving");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("as many") << 4 << false;
        QTest::newRow("more") << 5 << true;
        QTest::newRow("fewer") << 3 << false;
    }
    void filter() {
        MessagingScene scene;
        const auto answer = [](int count) {
            // Starts from an empty list, which is not the same as Messages{}: that one has no list
            // at all and is used at the end of the test.
            Messages messages{QList<Message>()};
            for (int i = 0; i < count; ++i)
                messages.messages->append(numbered(i));
            return messages;
        };
        scene.thread.FilterConversationMessages(answer(4));
        QCOMPARE(scene.thread.instantiatedMessages().size(), 4);
        const auto before = scene.thread.instantiatedMessages();
        QFETCH(int, arriving);
        scene.thread.FilterConversationMessages(answer(arriving));
        QFETCH(bool, rebuilt);
        QCOMPARE(scene.thread.instantiatedMessages().size(), rebuilt ? arriving : 4);
        // Pointer comparison again: the size alone could not tell untouched views from four new
        // ones in the row with as many messages.
        QCOMPARE(scene.thread.instantiatedMessages() == before, !rebuilt);
        // An answer without a list is ignored while messages are shown.
        scene.thread.FilterConversationMessages(Messages{});
        QCOMPARE(scene.thread.instantiatedMessages().size(), rebuilt ? arriving : 4);
    }

    void reopeningFetchesOnlyTheNewConversation() {
        MessagingScene scene;
        backend->server().setDelay("openConversation", 400);
        scene.thread.ShowConversationMessages(3);
        scene.thread.ShowConversationMessages(2);
        QVERIFY(waitMessages(scene, 3));
        QCOMPARE(scene.thread.ActiveConversation(), 2);
        // The request for 3 was abandoned and aborted, before it reached the server or after;
        // once every request that did reach it is answered, a late answer for 3 has come too.
        const int abandoned = fetches(3);
        QVERIFY(abandoned <= 1);
        QCOMPARE(settledAnswers(*platform, *backend, abandoned + 1), abandoned + 1);
        QCOMPARE(scene.thread.instantiatedMessages().size(), 3);
        for (int i = 0; i < 2; ++i)
            nextRefresh();
        QVERIFY(platform->waitFor([&] { return fetches(2) == 3; }));
        // No refresh asked for 3 again.
        QCOMPARE(settledAnswers(*platform, *backend, abandoned + 3), abandoned + 3);
        QCOMPARE(fetches(3), abandoned);
        // The late answer for 3 (two messages) never showed: the thread has 2's three.
        QCOMPARE(scene.thread.instantiatedMessages().size(), 3);
        backend->server().clearHooks();
    }

    void backgroundPausesTheRefresh_data() {
        QTest::addColumn<int>("leaveAfterMs");  // how long after an answer the app goes to the back
        QTest::addColumn<int>("awayMs");        // how long it stays there
        QTest::newRow("right after an answer, away for minutes") << 0 << 300000;
        QTest::newRow("between refreshes, back before the next was due") << 1000 << 1000;
        QTest::newRow("between refreshes, away for minutes") << 2000 << 180000;
    }
    // In the background an open thread asks nothing; back in front it asks at once, keeps what it
    // shows, and refreshes every 3 seconds again from that answer.
    void backgroundPausesTheRefresh() {
        QFETCH(int, leaveAfterMs);
        QFETCH(int, awayMs);
        auto& state = ApplicationState::instance();
        MessagingScene scene;
        scene.thread.ShowConversationMessages(2);
        QVERIFY(waitMessages(scene, 3));
        QCOMPARE(settledAnswers(*platform, *backend, 1), 1);
        platform->clock().advance(leaveAfterMs);
        state.setActive(false);
        for (int away = 0; away < awayMs; away += 1000) {
            platform->clock().advance(1000);
            platform->tick();
        }
        QCOMPARE(settledAnswers(*platform, *backend, 1), 1);
        QCOMPARE(fetches(), 1);
        QVERIFY(scene.thread.isOpen());
        QCOMPARE(scene.thread.instantiatedMessages().size(), 3);

        state.setActive(true);
        QCOMPARE(settledAnswers(*platform, *backend, 2), 2);
        QCOMPARE(fetches(2), 2);
        platform->clock().advance(2999);
        platform->tick(3);
        QCOMPARE(settledAnswers(*platform, *backend, 2), 2);
        platform->clock().advance(1);
        platform->tick();
        QCOMPARE(settledAnswers(*platform, *backend, 3), 3);
        QCOMPARE(fetches(2), 3);
        QCOMPARE(scene.thread.instantiatedMessages().size(), 3);

        // Closed while in the background, it stays closed on return.
        state.setActive(false);
        scene.thread.CloseConversation();
        state.setActive(true);
        QVERIFY(!scene.thread.isOpen());
        nextRefresh();
        QCOMPARE(settledAnswers(*platform, *backend, 3), 3);
    }

    void hidingOrResettingEndsTheChain() {
        MessagingScene scene;
        scene.thread.ShowConversationMessages(2);
        QVERIFY(waitMessages(scene, 3));
        scene.thread.SetPanelStatus(false);
        QVERIFY(!scene.thread.isOpen());
        nextRefresh();
        nextRefresh();
        QCOMPARE(settledAnswers(*platform, *backend, 1), 1);
        QCOMPARE(fetches(), 1);

        scene.thread.ShowConversationMessages(2);
        QVERIFY(platform->waitFor([&] { return fetches() == 2; }));
        scene.thread.ResetMessagesPanel();
        QVERIFY(scene.thread.instantiatedMessages().isEmpty());
        nextRefresh();
        QCOMPARE(settledAnswers(*platform, *backend, 2), 2);
        QCOMPARE(fetches(), 2);

        // Leaving the messages panel closes a thread opened from it.
        scene.list.SetPanelStatus(true);
        scene.thread.ShowConversationMessages(2);
        scene.list.SetPanelStatus(false);
        QVERIFY(!scene.threadRoot.active() && !scene.thread.isOpen() &&
                !scene.messageInput.active());

        // So does it when its refreshing was stopped first (an expired session stops every
        // routine): it is not left drawn over the list without its composer.
        scene.list.SetPanelStatus(true);
        scene.list.ShowConversationMessages(2);
        scene.thread.routines.stopAll();
        scene.list.SetPanelStatus(false);
        scene.list.SetPanelStatus(true);
        QVERIFY(!scene.threadRoot.active());
        QVERIFY(!scene.messageInput.active());
    }

    void pictureAttachmentOpensInTheViewer() {
        MessagingScene scene;
        scene.thread.ShowConversationMessages(2);
        QVERIFY(waitMessages(scene, 3));
        MessagePrefab* withPicture = nullptr;
        for (MessagePrefab* view : scene.thread.instantiatedMessages())
            if (view->attachedFileBtn()->viewObject()->active())
                withPicture = view;
        // Stops here if no view has a file button, since the pointer would still be null. The
        // label follows the media type: a JPEG reads IMAGEN ADJUNTA, while the PDF of conversation
        // 1 reads ARCHIVO ADJUNTO.
        QVERIFY(withPicture);
        QCOMPARE(withPicture->attachedFileBtn()->content(), QStringLiteral("image/jpeg"));
        QCOMPARE(withPicture->attachedFileBtn()->buttonText()->text(),
                 QStringLiteral("IMAGEN ADJUNTA"));
    }

    void confirmedDeletionSendsTheIdAndShowsTheDeletedLook() {
        MessagingScene scene;
        LogRecorder log("jardin.messaging");
        scene.thread.ShowConversationMessages(1);
        QVERIFY(waitMessages(scene, 6));
        LocalMessagePrefab* own = scene.own().first();
        // The id outlives the view: it identifies the request now, and finds the message again
        // after the thread has been opened a second time.
        const int id = own->GetID();
        own->deleteButton()->click();
        QVERIFY(scene.deleteRoot.active());
        QCOMPARE(scene.deletePanel.localMessage(), own);
        scene.deletePanel.Delete();
        QVERIFY(!scene.deleteRoot.active());
        // The confirmation panel closes at once, but the deleted look comes later, so it has to be
        // waited for.
        QVERIFY(platform->waitFor([&] { return own->deletedLook(); }));
        const auto request = backend->received("deleteMessage").first();
        QCOMPARE(request.method, std::string("DELETE"));
        QCOMPARE(queryNumber(request, "id"), id);
        QVERIFY(log.contains(QStringLiteral("/api/message/delete?id=%1").arg(id)));
        QCOMPARE(own->messageTMP()->text(), QStringLiteral("Mensaje Eliminado"));
        QCOMPARE(own->messageTMP()->color(), QColor(128, 128, 128));
        QVERIFY(!own->deleteButton()->active());

        // Opened again, the deleted message takes its look on its first frame.
        scene.thread.ShowConversationMessages(1);
        // Still six: a deleted message stays in the answer, marked as deleted, and is not left
        // out.
        QVERIFY(waitMessages(scene, 6));
        LocalMessagePrefab* again = nullptr;
        for (LocalMessagePrefab* view : scene.own())
            if (view->GetID() == id)
                again = view;
        QVERIFY(again && again->IsDeleted());
        // IsDeleted() is already true when the view is built; the look and the hidden buttons
        // follow with a frame, hence the tick between the two checks.
        platform->tick(2);
        QVERIFY(again->deletedLook() && !again->deleteButton()->active());
        QVERIFY(!again->attachedFileBtn()->viewObject()->active());
    }

    // A deletion the backend does not confirm keeps the message and says so.
    void cancelledOrFailedDeletionKeepsTheMessage_data() {
        QTest::addColumn<int>("fault");
        for (const auto fault :
             {server::ServerFault::ServerError, server::ServerFault::MalformedJson,
              server::ServerFault::EmptyOperations})
            QTest::addRow("%s", server::faultName(fault)) << int(fault);
    }
    void cancelledOrFailedDeletionKeepsTheMessage() {
        QFETCH(int, fault);
        Composer composer;  // the thread with the scene's alert panel
        MessagingScene& scene = composer.scene;
        scene.thread.ShowConversationMessages(1);
        QVERIFY(waitMessages(scene, 6));
        LocalMessagePrefab* own = scene.own().first();
        own->ActivatePanel();
        scene.deletePanel.Cancel();
        QVERIFY(!scene.deleteRoot.active());
        QCOMPARE(backend->received("deleteMessage").size(), 0);
        QVERIFY(composer.alertText.text().isEmpty());

        backend->server().setFault("deleteMessage", server::ServerFault(fault));
        own->ActivatePanel();
        scene.deletePanel.Delete();
        QVERIFY(platform->waitFor([&] { return backend->received("deleteMessage").size() == 1; }));
        QVERIFY(platform->waitFor([&] { return !own->deleting(); }));
        QVERIFY(!own->deletedLook() && own->deleteButton()->active());
        QCOMPARE(composer.alertText.text(),
                 QStringLiteral("No se pudo eliminar el mensaje. Inténtalo de nuevo."));
        QVERIFY(composer.alertAnimator.getBool("active"));
    }

    // Another family's token: every operation on Gómez's conversation and messages answers an
    // envelope error without data, and nothing changes.
    void anotherFamilyGetsErrorsAndNoData() {
        QVERIFY(backend->signIn(kPerez));
        Routines routines;
        Intrusion outcome;
        routines.start(intrude(outcome));
        QVERIFY(platform->waitFor([&] { return outcome.outcomes.size() == 3; }));
        // Either kind of refusal will do, an HTTP status or an envelope with errors; a success or
        // another outcome fails.
        for (CallOutcome each : outcome.outcomes)
            QVERIFY(each == CallOutcome::HttpError || each == CallOutcome::EnvelopeErrors);
        QVERIFY(!outcome.anyData);
        QVERIFY(backend->received("openConversation").first().fields.empty());

        // Gómez still sees the conversation as it was.
        QVERIFY(backend->signIn(kGomez));
        MessagingScene scene;
        scene.thread.ShowConversationMessages(1);
        // A stored "intruso" would make seven messages and this wait would fail. A deletion would
        // not change the count, since deleted messages stay listed, so the loop below checks
        // IsDeleted() for each view.
        QVERIFY(waitMessages(scene, 6));
        for (MessagePrefab* view : scene.thread.instantiatedMessages())
            QVERIFY(!view->IsDeleted() && view->messageTMP()->text() != "intruso");
    }
};

// Starts a QCoreApplication without a GUI, so these tests need no display. The moc file is
// included because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConversations)
#include "tst_conversations.moc"
