// The family indicators (bell dot, bell list, side-menu marks) driven by the polling of the
// demo family's news, and their entries' sentences.

#include <QtTest>

#include "NotificationsBackend.h"
#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "notifications/BellNotifications.h"
#include "notifications/NotificationMessage.h"
#include "notifications/NotificationsManager.h"
#include "notifications/SideMenuNotifications.h"
#include "notifications/TopNotificacions.h"
#include "services/Json.h"
#include "services/SessionToken.h"
#include "session/PanelNavigationManager.h"
#include "ui/LoadState.h"

using namespace jardin;

namespace {

// The icons expected in sentenceOfAnEntry_data are these same names, so a renamed picture has to
// change in both places.
const QStringList kSprites = {"post-icon", "message-icon", "event-icon"};

// The arguments follow the order of OnBellReceived: events, posts, messages. A zero is sent as an
// explicit entry and not left out, so counts(0, 2, 0) still names all three kinds. The kinds are
// the backend's plural ones, whereas an entry knows posts as "Post".
NotificationsListResponse counts(qint32 events, qint32 posts, qint32 messages) {
    return {{{"Events", events}, {"Posts", posts}, {"Messages", messages}}};
}

// The family frame's indicators as AppScene.qml sets them up.
struct Indicators {
    // Wiring comes first and complete() last, because listeners look for the manager when they
    // complete. The manager exists by then, being the first member; inertWithoutManager shows what
    // happens otherwise.
    Indicators() {
        for (auto* panel : {&wall, &messages, &calendar})
            panel->setViewObject(new ViewObject(panel));
        wall.setPanelID("wall");
        messages.setPanelID("messages");
        calendar.setPanelID("calendar");
        bell.setPanelID("notifications");
        bell.setViewObject(&bellView);
        prefab.iconSprites = kSprites;
        // Properties are set by name. A misspelt name would not fail: Qt would just add a dynamic
        // property to the object and leave the real one unset.
        bell.setProperty("notificationLinkPrefab", QVariant::fromValue(&prefab));
        bell.setProperty("previewMessagesParent", QVariant::fromValue(&entries));
        navigation.setPanelObjects({&wall, &messages, &calendar, &bell});
        top.setProperty("redCircle", QVariant::fromValue(&redCircle));
        top.setProperty("bellNotifications", QVariant::fromValue(&bell));
        side.alerts = {&postMark, &messageMark};
        // The dot and both marks start hidden, so finding one active later proves that an answer
        // switched it on.
        redCircle.setActive(false);
        postMark.setActive(false);
        messageMark.setActive(false);
        for (Component* c : std::initializer_list<Component*>{&manager, &wall, &messages, &calendar,
                                                              &bell, &navigation, &top, &side})
            c->complete();
        navigation.ShowPanel("wall");
    }

    QList<NotificationMessage*> shownEntries() const {
        QList<NotificationMessage*> out;
        for (const auto& entry : bell.notificationLinkSpawned())
            out << entry.data();
        return out;
    }

    // Reads the bell's own list of spawned entries, not the children of the container. The tests
    // compare the two, since the bell could drop an entry that is still shown.
    QStringList sentences() const {
        QStringList out;
        for (const auto& entry : bell.notificationLinkSpawned())
            out << entry->text()->text();
        return out;
    }

    // Members are destroyed in reverse order, so the manager, declared first, outlives its
    // listeners. Likewise the view, container and prefab that the bell points to are declared
    // before it and go after it.
    NotificationsManager manager;
    ViewObject bellView;
    Container entries;
    NotificationMessage prefab;
    PanelObject wall, messages, calendar;
    BellNotifications bell;
    PanelNavigationManager navigation;
    ViewObject redCircle, postMark, messageMark;
    TopNotificacions top;
    SideMenuNotifications side;
};

}  // namespace

class TestNotificationIndicators : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void sentenceOfAnEntry_data();
    void sentenceOfAnEntry();
    void pollShowsTheFamilysNews();
    void countsDriveDotEntriesAndMarks_data();
    void countsDriveDotEntriesAndMarks();
    void successivePollsRebuildTheList();
    void anUnchangedPollKeepsTheEntries();
    void onlyAChangedAnswerRebuildsTheList_data();
    void onlyAChangedAnswerRebuildsTheList();
    void failedPollLeavesTheIndicators();
    void dotFollowsWithoutBellList();
    void bellListShowsHowThePollsWent_data();
    void bellListShowsHowThePollsWent();
    void anEndlessAnswerShowsTheBellListFailed_data();
    void anEndlessAnswerShowsTheBellListFailed();
    void inertWithoutManager();
    void handlersRemovedWhenDestroyed();
    void goToShowsThePanelAndRestartsWithTrue_data();
    void goToShowsThePanelAndRestartsWithTrue();

  private:
    std::unique_ptr<test::NotificationsBackend> backend_;
};

void TestNotificationIndicators::init() {
    // QtTest runs init() before each data row too, so request counts and the stored check time
    // start afresh for each row.
    backend_ = std::make_unique<test::NotificationsBackend>();
}

void TestNotificationIndicators::cleanup() {
    // A test's local scene is already destroyed here, so its polling has ended before the backend
    // goes away.
    backend_.reset();
}

// Amount 1 takes the singular and larger amounts the plural. The kind also decides the target
// panel and the icon, whatever the amount is.
void TestNotificationIndicators::sentenceOfAnEntry_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("goToText");
    QTest::addColumn<QString>("icon");
    QTest::newRow("one post") << "Post" << 1 << "Tienes 1 publicación nueva"
                              << "wall"
                              << "post-icon";
    QTest::newRow("posts") << "Post" << 2 << "Tienes 2 publicaciones nuevas"
                           << "wall"
                           << "post-icon";
    QTest::newRow("one message") << "Messages" << 1 << "Tienes 1 mensaje nuevo"
                                 << "messages"
                                 << "message-icon";
    QTest::newRow("messages") << "Messages" << 3 << "Tienes 3 mensajes nuevos"
                              << "messages"
                              << "message-icon";
    QTest::newRow("one event") << "Events" << 1 << "Tienes 1 evento nuevo"
                               << "calendar"
                               << "event-icon";
    QTest::newRow("events") << "Events" << 4 << "Tienes 4 eventos nuevos"
                            << "calendar"
                            << "event-icon";
    // Without a positive amount the noun is dropped, leaving "Tienes 0" or "Tienes -2", but panel
    // and icon are still those of the kind.
    QTest::newRow("zero") << "Messages" << 0 << "Tienes 0"
                          << "messages"
                          << "message-icon";
    QTest::newRow("negative") << "Events" << -2 << "Tienes -2"
                              << "calendar"
                              << "event-icon";
    QTest::newRow("unknown kind") << "X" << 2 << "nada X: 2"
                                  << ""
                                  << "";
    // The backend says "Posts" and the entry only knows "Post", so whoever creates entries from an
    // answer must translate the kind. Passing it through unchanged would give this "nada" sentence
    // with no panel or icon.
    QTest::newRow("backend's kind for posts") << "Posts" << 2 << "nada Posts: 2"
                                              << ""
                                              << "";
    QTest::newRow("lower case") << "messages" << 1 << "nada messages: 1"
                                << ""
                                << "";
}

void TestNotificationIndicators::sentenceOfAnEntry() {
    QFETCH(QString, kind);
    QFETCH(int, amount);
    QFETCH(QString, sentence);
    QFETCH(QString, goToText);
    QFETCH(QString, icon);
    // The entry is used alone, with neither bell nor complete(). The pictures have to be in place
    // before InitMessagePreview, as the icon is compared straight after it.
    NotificationMessage entry;
    entry.iconSprites = kSprites;
    entry.InitMessagePreview(kind, amount);
    QCOMPARE(entry.text()->text(), sentence);
    QCOMPARE(entry.goToText(), goToText);
    QCOMPARE(entry.icon()->picture(), icon);
}

void TestNotificationIndicators::pollShowsTheFamilysNews() {
    Indicators scene;
    scene.manager.StartNotificationsCheck("false");
    // Waiting for the dot is enough for all the checks below: it follows the bell event, which is
    // raised after the post and message events that set the marks.
    QVERIFY(backend_->platform().waitFor([&] { return scene.redCircle.active(); }));
    // The three amounts differ (1, 2, 3), so a mixed-up kind would show in the sentence. The
    // entries come as events, posts, messages.
    QCOMPARE(scene.sentences(),
             QStringList({"Tienes 1 evento nuevo", "Tienes 2 publicaciones nuevas",
                          "Tienes 3 mensajes nuevos"}));
    QCOMPARE(scene.entries.count(), 3);
    QCOMPARE(scene.entries.itemsOf<NotificationMessage>().first()->goToText(), QString("calendar"));
    QVERIFY(scene.postMark.active());
    QVERIFY(scene.messageMark.active());
}

// A kind with amount 0 gets no entry. Posts and messages each have a mark in the side menu, but
// events have none, so "only events" lights the dot and leaves both marks off.
void TestNotificationIndicators::countsDriveDotEntriesAndMarks_data() {
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("posts");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QStringList>("sentences");
    QTest::addColumn<bool>("postMark");
    QTest::addColumn<bool>("messageMark");
    QTest::newRow("posts and a message")
        << 0 << 2 << 1 << QStringList{"Tienes 2 publicaciones nuevas", "Tienes 1 mensaje nuevo"}
        << true << true;
    QTest::newRow("only events") << 5 << 0 << 0 << QStringList{"Tienes 5 eventos nuevos"} << false
                                 << false;
    QTest::newRow("only messages")
        << 0 << 0 << 7 << QStringList{"Tienes 7 mensajes nuevos"} << false << true;
    QTest::newRow("nothing") << 0 << 0 << 0 << QStringList{} << false << false;
}

void TestNotificationIndicators::countsDriveDotEntriesAndMarks() {
    QFETCH(int, events);
    QFETCH(int, posts);
    QFETCH(int, messages);
    QFETCH(QStringList, sentences);
    QFETCH(bool, postMark);
    QFETCH(bool, messageMark);
    Indicators scene;
    // Starting from 3, 3, 3 makes the zeros work: in the row "nothing" the dot must go off and
    // three entries must disappear, which a scene that was empty from the start could not show.
    scene.manager.HandleSuccefullGetNotificationData(counts(3, 3, 3));  // everything shown first
    QCOMPARE(scene.entries.count(), 3);
    scene.manager.HandleSuccefullGetNotificationData(counts(events, posts, messages));
    // The dot is expected exactly when the list has at least one sentence.
    QCOMPARE(scene.redCircle.active(), !sentences.isEmpty());
    QCOMPARE(scene.sentences(), sentences);
    QCOMPARE(scene.entries.count(), sentences.size());
    QCOMPARE(scene.postMark.active(), postMark);
    QCOMPARE(scene.messageMark.active(), messageMark);
}

// The same counts twice must give one entry, not two: each answer replaces the list and does not
// add to it.
void TestNotificationIndicators::successivePollsRebuildTheList() {
    Indicators scene;
    scene.manager.HandleSuccefullGetNotificationData(counts(1, 0, 0));
    scene.manager.HandleSuccefullGetNotificationData(counts(1, 0, 0));
    QCOMPARE(scene.sentences(), QStringList{"Tienes 1 evento nuevo"});
    // The container's count is already right before the event loop has run; the check after
    // settle() looks at the entry objects that are really left.
    QCOMPARE(scene.entries.count(), 1);
    backend_->settle(20);  // the views of the old entries go on the event loop
    QCOMPARE(scene.entries.itemsOf<NotificationMessage>().size(), 1);
}

void TestNotificationIndicators::anUnchangedPollKeepsTheEntries() {
    Indicators scene;
    scene.manager.StartNotificationsCheck("false");
    QVERIFY(backend_->platform().waitFor([&] { return scene.bell.count() == 3; }));
    backend_->platform().tick(2);  // the new entries start
    const QList<NotificationMessage*> first = scene.shownEntries();
    QSignalSpy removed(scene.entries.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(scene.entries.model(), &QAbstractItemModel::rowsInserted);
    const int polls = backend_->requests();
    QVERIFY(backend_->platform().waitFor([&] { return !backend_->storedCheckTime().isEmpty(); }));
    const QString checkedBefore = backend_->storedCheckTime();

    // The next poll brings the same news: nothing is rebuilt and no frame is asked for.
    backend_->clock().advance(5000);
    // Events only, no frame run: a frame asked for while the answer is handled stays waiting.
    QTRY_VERIFY(backend_->requests() == polls + 1 && backend_->storedCheckTime() != checkedBefore);
    QVERIFY(scene.shownEntries() == first);  // compared, never printed: they may be gone
    QCOMPARE(backend_->platform().frames().waiting(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(scene.sentences(),
             QStringList({"Tienes 1 evento nuevo", "Tienes 2 publicaciones nuevas",
                          "Tienes 3 mensajes nuevos"}));

    // Once the list was emptied, the same news fills it again.
    scene.bell.DeleteNotifications();
    scene.manager.HandleSuccefullGetNotificationData(counts(1, 2, 3));
    QCOMPARE(scene.bell.count(), 3);
    QVERIFY(backend_->platform().frames().waiting() > 0);
}

void TestNotificationIndicators::onlyAChangedAnswerRebuildsTheList_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<QStringList>("sentences");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("the same news")
        << QList<int>{0, 2, 1} << QList<int>{0, 2, 1}
        << QStringList{"Tienes 2 publicaciones nuevas", "Tienes 1 mensaje nuevo"} << false;
    QTest::newRow("nothing twice")
        << QList<int>{0, 0, 0} << QList<int>{0, 0, 0} << QStringList{} << false;
    QTest::newRow("one more message")
        << QList<int>{0, 2, 1} << QList<int>{0, 2, 2}
        << QStringList{"Tienes 2 publicaciones nuevas", "Tienes 2 mensajes nuevos"} << true;
    QTest::newRow("a kind less") << QList<int>{1, 2, 0} << QList<int>{0, 2, 0}
                                 << QStringList{"Tienes 2 publicaciones nuevas"} << true;
    QTest::newRow("a kind more") << QList<int>{0, 0, 4} << QList<int>{1, 0, 4}
                                 << QStringList{"Tienes 1 evento nuevo", "Tienes 4 mensajes nuevos"}
                                 << true;
    QTest::newRow("all read") << QList<int>{1, 1, 1} << QList<int>{0, 0, 0} << QStringList{}
                              << true;
}

void TestNotificationIndicators::onlyAChangedAnswerRebuildsTheList() {
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(QStringList, sentences);
    QFETCH(bool, rebuilt);
    Indicators scene;
    scene.manager.HandleSuccefullGetNotificationData(counts(before[0], before[1], before[2]));
    backend_->platform().tick(2);
    QCOMPARE(backend_->platform().frames().waiting(), 0);
    const QList<NotificationMessage*> first = scene.shownEntries();
    QSignalSpy changes(scene.entries.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy additions(scene.entries.model(), &QAbstractItemModel::rowsInserted);

    scene.manager.HandleSuccefullGetNotificationData(counts(after[0], after[1], after[2]));
    QCOMPARE(scene.sentences(), sentences);
    QCOMPARE(scene.entries.count(), sentences.size());
    if (rebuilt) {
        for (NotificationMessage* entry : scene.shownEntries())
            QVERIFY(!first.contains(entry));
        QVERIFY(changes.count() + additions.count() > 0);
    } else {
        QVERIFY(scene.shownEntries() == first);  // compared, never printed: they may be gone
        QCOMPARE(changes.count() + additions.count(), 0);
        QCOMPARE(backend_->platform().frames().waiting(), 0);
    }
}

void TestNotificationIndicators::failedPollLeavesTheIndicators() {
    Indicators scene;
    scene.manager.HandleSuccefullGetNotificationData(counts(0, 2, 0));
    backend_->server().setFailure(test::NotificationsBackend::kOperation, 500);
    scene.manager.StartNotificationsCheck("false");
    // A failed poll raises no event to wait for. The check time is stored after failures as well,
    // so its appearance marks the end of the poll.
    QVERIFY(backend_->platform().waitFor([&] { return !backend_->storedCheckTime().isEmpty(); }));
    QVERIFY(scene.redCircle.active());
    QCOMPARE(scene.sentences(), QStringList{"Tienes 2 publicaciones nuevas"});
    QVERIFY(scene.postMark.active());
}

void TestNotificationIndicators::bellListShowsHowThePollsWent_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("server error") << int(server::ServerFault::ServerError);
    QTest::newRow("no answer") << int(server::ServerFault::RefuseConnection);
}

void TestNotificationIndicators::bellListShowsHowThePollsWent() {
    QFETCH(int, fault);
    using Status = LoadState::Status;
    Indicators scene;
    LoadState* state = scene.bell.loadState();
    QCOMPARE(state->status(), Status::Loading);
    QCOMPARE(state->emptyText(), QString("Estás al día"));

    backend_->server().setFault(test::NotificationsBackend::kOperation, server::ServerFault(fault));
    scene.manager.StartNotificationsCheck("false");
    QVERIFY(backend_->platform().waitFor([&] { return state->status() == Status::Failed; }));
    QCOMPARE(state->failedText(), QString("No se pudo cargar."));
    QCOMPARE(state->retryText(), QString("Reintentar"));
    const int failedRequests = backend_->requests();

    // "Reintentar" polls at once, with the same value.
    backend_->server().clearHooks();
    state->retry();
    QCOMPARE(state->status(), Status::Loading);
    QVERIFY(backend_->waitForRequests(failedRequests + 1));
    QVERIFY(backend_->platform().waitFor([&] { return state->status() == Status::Loaded; }));
    QCOMPARE(backend_->lastQuery(), QString("read=false"));
    QCOMPARE(scene.entries.count(), 3);

    // A later failure keeps the entries of the last poll that came.
    backend_->server().setFault(test::NotificationsBackend::kOperation, server::ServerFault(fault));
    const QString checkedBefore = backend_->storedCheckTime();
    backend_->clock().advance(5000);
    QVERIFY(backend_->waitForRequests(failedRequests + 2));
    QVERIFY(
        backend_->platform().waitFor([&] { return backend_->storedCheckTime() != checkedBefore; }));
    QCOMPARE(state->status(), Status::Loaded);
    QCOMPARE(scene.entries.count(), 3);

    // A poll with no news at all: the family is up to date.
    backend_->server().clearHooks();
    SessionToken::set(
        QString::fromStdString(backend_->server().issueTokenFor("familia.nueva@jardin.demo")));
    backend_->clock().advance(5000);
    QVERIFY(backend_->platform().waitFor([&] { return state->status() == Status::Empty; }));
    QCOMPARE(scene.entries.count(), 0);
}

// The bell list is optional for the top bar: with only the dot set, 4 messages switch it on and
// three zeros switch it off again.
void TestNotificationIndicators::dotFollowsWithoutBellList() {
    NotificationsManager manager;
    ViewObject dot;
    dot.setActive(false);
    TopNotificacions top;
    top.setProperty("redCircle", QVariant::fromValue(&dot));
    top.complete();
    manager.HandleSuccefullGetNotificationData(counts(0, 0, 4));
    QVERIFY(dot.active());
    manager.HandleSuccefullGetNotificationData(counts(0, 0, 0));
    QVERIFY(!dot.active());
}

void TestNotificationIndicators::anEndlessAnswerShowsTheBellListFailed_data() {
    QTest::addColumn<bool>("bomb");
    QTest::newRow("endless chunks") << false;
    QTest::newRow("gzip bomb") << true;
}

// An answer without end, or one that inflates without end, is cut at the size limit: the list
// shows its failed state, not "Estás al día", and "Reintentar" polls again.
void TestNotificationIndicators::anEndlessAnswerShowsTheBellListFailed() {
    QFETCH(bool, bomb);
    using Status = LoadState::Status;
    test::StubHttpServer hostile;
    QVERIFY(hostile.listen());
    hostile.setReply(bomb ? test::StubHttpServer::gzipBomb()
                          : test::StubHttpServer::endlessEnvelope());
    test::ServicesTestConfig::pointAt(hostile.baseUrl());
    Indicators scene;
    LoadState* state = scene.bell.loadState();
    scene.manager.StartNotificationsCheck("false");
    QVERIFY(backend_->platform().waitFor([&] { return state->status() == Status::Failed; }));
    QCOMPARE(state->failedText(), QString("No se pudo cargar."));
    QCOMPARE(scene.entries.count(), 0);
    // The default limit of 16 MiB, plus what the connection may hold on the way.
    QVERIFY2(hostile.bodyBytesWritten() < (32 << 20),
             qPrintable(QString::number(hostile.bodyBytesWritten())));

    test::ServicesTestConfig::pointAt(QString::fromStdString(backend_->server().baseUrl()));
    const int before = backend_->requests();
    state->retry();
    QVERIFY(backend_->waitForRequests(before + 1));
    QVERIFY(backend_->platform().waitFor([&] { return state->status() == Status::Loaded; }));
    QCOMPARE(scene.entries.count(), 3);
}

void TestNotificationIndicators::inertWithoutManager() {
    ViewObject dot;
    dot.setActive(false);
    TopNotificacions top;
    top.setProperty("redCircle", QVariant::fromValue(&dot));
    top.complete();
    SideMenuNotifications side;
    side.complete();
    NotificationsManager late;  // created after them: they never hear of it
    // The listeners completed while no manager existed and do not look again. The dot stays off,
    // and the handler count of 0 confirms that nobody subscribed later.
    late.HandleSuccefullGetNotificationData(counts(1, 1, 1));
    QVERIFY(!dot.active());
    QCOMPARE(late.OnBellReceived.count(), 0);
}

// The top bar listens to the bell event alone, the side menu to posts and messages, and neither to
// events. Each must take its handlers off when destroyed, or the last call would reach a deleted
// object.
void TestNotificationIndicators::handlersRemovedWhenDestroyed() {
    NotificationsManager manager;
    auto top = std::make_unique<TopNotificacions>();
    auto side = std::make_unique<SideMenuNotifications>();
    top->complete();
    side->complete();
    QCOMPARE(manager.OnBellReceived.count(), 1);
    QCOMPARE(manager.OnPostReceived.count(), 1);
    QCOMPARE(manager.OnMessageReceived.count(), 1);
    QCOMPARE(manager.OnEventReceived.count(), 0);
    top.reset();
    QCOMPARE(manager.OnBellReceived.count(), 0);
    side.reset();
    QCOMPARE(manager.OnPostReceived.count(), 0);
    QCOMPARE(manager.OnMessageReceived.count(), 0);
    manager.HandleSuccefullGetNotificationData(counts(1, 1, 1));  // nobody left to call
}

// The index is the entry's position in the bell list, which is filled in the order events, posts,
// messages.
void TestNotificationIndicators::goToShowsThePanelAndRestartsWithTrue_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("panel");
    QTest::newRow("events entry") << 0 << "calendar";
    QTest::newRow("posts entry") << 1 << "wall";
    QTest::newRow("messages entry") << 2 << "messages";
}

void TestNotificationIndicators::goToShowsThePanelAndRestartsWithTrue() {
    QFETCH(int, index);
    QFETCH(QString, panel);
    Indicators scene;
    // The scene starts on the wall, so it first moves to the notifications panel. Otherwise the
    // row "posts entry" would pass even if GoTo() changed nothing.
    scene.navigation.ShowPanel("notifications");
    scene.manager.StartNotificationsCheck("false");
    QVERIFY(backend_->platform().waitFor([&] { return scene.bell.count() == 3; }));
    QCOMPARE(backend_->lastQuery(), QString("read=false"));

    // GoTo() empties the list that holds the very entry it is called on, and does so before
    // returning: both counts are 0 here without waiting for an answer.
    scene.bell.notificationLinkSpawned().at(index)->GoTo();
    QCOMPARE(scene.bell.count(), 0);
    QCOMPARE(scene.entries.count(), 0);
    QCOMPARE(scene.navigation.GetActivePanelID(), panel);
    QCOMPARE(scene.manager.checkValue(), QString("true"));
    // One routine means the polling with "false" was replaced and does not run on beside the new
    // one.
    QCOMPARE(scene.manager.routines.count(), 1);
    // Polling restarts at once with "true"; the backend then has nothing unseen left.
    QVERIFY(backend_->waitForRequests(2));
    // The clock has not been advanced, so this second request comes from the restart and not from
    // the end of a pause.
    QCOMPARE(backend_->lastQuery(), QString("read=true"));
    // As the bell event comes last in an answer, both marks are already up to date once the dot is
    // off.
    QVERIFY(backend_->platform().waitFor([&] { return !scene.redCircle.active(); }));
    QVERIFY(!scene.postMark.active());
    QVERIFY(!scene.messageMark.active());
}

// The .moc file included below is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QTEST_MAIN(TestNotificationIndicators)
#include "tst_notification_indicators.moc"
