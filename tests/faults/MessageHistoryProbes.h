#pragma once

// Probes of the staff message history: its two lists, a tapped conversation's details, and a
// receiving user's tap, which opens that user's thread and rebuilds both lists.

#include <QSignalSpy>
#include <QTest>

#include "DemoAccounts.h"
#include "FaultProbe.h"
#include "MessageScene.h"

namespace jardin::test {

// The message history as the staff scene binds it; the second list is not shown, so a
// conversation's receiving users are placed as elements of their own.
class MessageHistoryProbe : public FaultProbe {
  protected:
    MessageScene scene;
    int announced = 0;  // unread dot changes announced

    bool build(FaultBench& bench) {
        QSignalSpy built(&scene.manager, &TechaerMessageManager::historyBuilt);
        scene.manager.SetPanelStatus(true);
        return bench.waitFor([&] { return built.count() > 0 && !scene.manager.loading(); });
    }
    // Taps the main list's entry with this title and lets its details arrive.
    bool showDetails(FaultBench& bench, const QString& title) {
        HistoryListElementPrefab* entry = scene.entryTitled(scene.entries, title);
        if (!entry)
            return false;
        QSignalSpy shown(&scene.manager, &TechaerMessageManager::detailsShown);
        entry->OnElementClicked();
        return bench.waitFor([&] { return shown.count() > 0 && !scene.manager.loading(); });
    }
    QStringList titles() const { return MessageScene::titlesOf(scene.entries); }
    QStringList defaultTitles() const { return MessageScene::titlesOf(scene.defaultEntries); }
    void verifyListsEmpty() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(titles().isEmpty());
        QVERIFY(defaultTitles().isEmpty());
        QVERIFY(scene.list.GetInstatiatedHistoryElements().isEmpty());
        QVERIFY(scene.defaultList.GetInstatiatedHistoryElements().isEmpty());
    }

  public:
    MessageHistoryProbe() {
        QObject::connect(StaffUnreadEvent::instance(), &StaffUnreadEvent::onNotificationRedCircle,
                         &scene.manager, [this](bool) { ++announced; });
    }
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }
    bool settled(FaultBench&) override {
        return !scene.manager.loading() && scene.unread.routines.count() == 0;
    }
};

// The history shown for the first time; its list request fails.
class MessageListProbe : public MessageHistoryProbe {
  public:
    void act(FaultBench&) override { scene.manager.SetPanelStatus(true); }
    void verify(FaultBench&, ServerFault) override {
        verifyListsEmpty();
        QVERIFY(scene.detailsText.text().isEmpty());
        QCOMPARE(scene.receiverElements.count(), 0);
        QVERIFY(!scene.thread.isOpen());
        QVERIFY(!scene.manager.loading());
    }
    QList<RoutineOwner> owners() const override { return {{&scene.manager}, {&scene.thread}}; }
    QString failureState(ServerFault) const override {
        return "both lists empty, no details, not loading";
    }
};

// A conversation's details shown with its receiving users and the first user's thread; tapping
// another conversation fails to fetch its details.
class MessageDetailsProbe : public MessageHistoryProbe {
    QStringList shownTitles, shownDefaults;
    QString details, receivers;
    QList<MessageUserReceiverObject*> users;
    int thread = 0;

  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(build(bench));
        QVERIFY(showDetails(bench, "Salida al museo"));
        shownTitles = titles();
        shownDefaults = defaultTitles();
        details = scene.detailsText.text();
        receivers = scene.receiversText.text();
        users = scene.manager.receiversInstantiated();
        QCOMPARE(users.size(), 2);
        QVERIFY(scene.thread.isOpen());
        thread = scene.thread.ActiveConversation();
    }
    void act(FaultBench&) override {
        scene.entryTitled(scene.entries, "Reunión de apoderados")->OnElementClicked();
    }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.detailsText.text(), details);
        QCOMPARE(scene.receiversText.text(), receivers);
        QCOMPARE(scene.manager.receiversInstantiated(), users);
        QCOMPARE(scene.receiverElements.itemsOf<MessageUserReceiverObject>(), users);
        QVERIFY(scene.thread.isOpen());
        QCOMPARE(scene.thread.ActiveConversation(), thread);
        QCOMPARE(titles(), shownTitles);
        QCOMPARE(defaultTitles(), shownDefaults);
        QVERIFY(scene.entryTitled(scene.entries, "Reunión de apoderados")->selected());
        QVERIFY(!scene.manager.loading());
    }
    // The open thread's refresh chain goes on.
    QList<RoutineOwner> owners() const override {
        return {{&scene.manager}, {&scene.unread}, {&scene.thread, 1}};
    }
    QString failureState(ServerFault) const override {
        return "details, receivers, users and thread kept, not loading";
    }
};

// A conversation's details shown; its second receiving user tapped: the lists are rebuilt and the
// unread dot checked, and both requests fail.
class MessageRebuildProbe : public MessageHistoryProbe {
    QString details, receivers;
    QList<MessageUserReceiverObject*> users;

  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(build(bench));
        QVERIFY(showDetails(bench, "Salida al museo"));
        details = scene.detailsText.text();
        receivers = scene.receiversText.text();
        users = scene.manager.receiversInstantiated();
        QCOMPARE(users.size(), 2);
        announced = 0;
    }
    void act(FaultBench&) override { users[1]->OnClick(); }
    void verify(FaultBench&, ServerFault) override {
        // The lists were emptied as their rebuild started; the details and users stay.
        verifyListsEmpty();
        QCOMPARE(scene.detailsText.text(), details);
        QCOMPARE(scene.receiversText.text(), receivers);
        QCOMPARE(scene.manager.receiversInstantiated(), users);
        QVERIFY(scene.thread.isOpen());
        QCOMPARE(scene.thread.ActiveConversation(), users[1]->conversationId());
        QCOMPARE(announced, 0);
        QVERIFY(!scene.manager.loading());
    }
    QList<RoutineOwner> owners() const override {
        return {{&scene.manager}, {&scene.unread}, {&scene.thread, 1}};
    }
    QString failureState(ServerFault) const override {
        return "lists empty, details and users kept, user's thread open, dot kept";
    }
};

}  // namespace jardin::test
