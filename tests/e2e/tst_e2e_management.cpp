// The staff history as a teacher uses it: the posts and events they sent, an entry's details
// with its receivers and preview, and deleting a post and an event after confirming (the
// feedback, the reload of the staff scene and the lists without the deleted item), and the red
// dot of unread conversations.

#include <QQuickItem>
#include <QtTest>

#include "AppDriver.h"
#include "runtime/SceneLoader.h"

using namespace jardin;

class TestE2EManagement : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void postHistoryDetailsAndDeletion();
    void eventHistoryDetailsAndDeletion();

  private:
    // The shown entries' titles of one history list.
    QStringList titles(const QString& history);
    // Taps the entry with that title; false when it is not listed.
    bool tapEntry(const QString& history, const QString& title);
    // Confirms the deletion, sees the feedback and waits for the reloaded staff scene.
    void deleteAndReload(const QString& history, const QString& screenshotPrefix);
    void openHistory(const QString& tab);

    test::AppDriver app_;
};

void TestE2EManagement::initTestCase() {
    app_.start("JardinE2EManagement", "e2e_management");
    QVERIFY(app_.started());
    app_.signIn("maestra.ana@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("teacherTopBar"));
    // The teacher has an unread conversation: the staff check on entering the scene marks it.
    QVERIFY(app_.waitShown("staffTab_historyAlert"));
}

void TestE2EManagement::cleanupTestCase() {
    app_.stop();
}

QStringList TestE2EManagement::titles(const QString& history) {
    QList<QQuickItem*> entries;
    test::AppDriver::collectVisible(app_.window()->contentItem(), history + "Entry", entries);
    QStringList out;
    for (QQuickItem* entry : entries)
        out << entry->property("object")
                   .value<QObject*>()
                   ->property("elementTitle")
                   .value<QObject*>()
                   ->property("text")
                   .toString();
    return out;
}

bool TestE2EManagement::tapEntry(const QString& history, const QString& title) {
    const int index = titles(history).indexOf(title);
    if (index < 0)
        return false;
    app_.click(history + "Entry" + QString::number(index));
    return true;
}

void TestE2EManagement::openHistory(const QString& tab) {
    app_.click("staffTab_history");
    QVERIFY(app_.waitShown("historyTabs"));
    app_.click(tab);
}

void TestE2EManagement::deleteAndReload(const QString& history, const QString& prefix) {
    app_.click(history + "DeleteButton");
    QVERIFY(app_.waitShown(history + "ConfirmPanel"));
    app_.screenshot(prefix + "_confirm.png");
    QPointer<QObject> oldScene = app_.shown("createPostScene");
    app_.click(history + "ConfirmDelete");
    QVERIFY(app_.waitShown(history + "DeletedFeedback"));
    app_.screenshot(prefix + "_deleted.png");
    app_.platform().clock().advance(1999);
    app_.platform().tick(3);
    QVERIFY(!oldScene.isNull());
    app_.platform().clock().advance(1);
    QVERIFY(app_.platform().waitFor([&] { return oldScene.isNull(); }));
    QVERIFY(app_.waitShown("teacherTopBar"));
}

void TestE2EManagement::postHistoryDetailsAndDeletion() {
    openHistory("historyTab_posts");
    QVERIFY(app_.waitShown("postHistoryEntry0"));
    const QString title = "Hoy en la Sala Verde";
    QVERIFY2(titles("postHistory").contains(title), qPrintable(titles("postHistory").join('|')));
    QVERIFY(!titles("postHistory").contains("Acto de bienvenida"));  // the director's
    app_.screenshot("post_history.png");

    QVERIFY(tapEntry("postHistory", title));
    QVERIFY(app_.waitShown("postHistoryDetails"));
    QVERIFY(app_.platform().waitFor([&] {
        QQuickItem* text = app_.shown("postHistoryDetailsText");
        return text && text->property("text").toString().startsWith("Título: " + title);
    }));
    QCOMPARE(app_.shown("postHistoryReceivers")->property("text").toString(),
             QString("Sala Verde"));
    QVERIFY(app_.waitShown("postCard"));
    app_.screenshot("post_details.png");

    deleteAndReload("postHistory", "post");
    openHistory("historyTab_posts");
    QVERIFY(app_.waitShown("postHistoryEntry0"));
    QVERIFY(!titles("postHistory").contains(title));
    app_.screenshot("post_history_after_delete.png");
}

void TestE2EManagement::eventHistoryDetailsAndDeletion() {
    openHistory("historyTab_events");
    QVERIFY(app_.waitShown("eventHistoryEntry0"));
    const QString description = "Preparamos galletas de avena. Cada niño trae su delantal.";
    QVERIFY(titles("eventHistory").contains(description));
    app_.screenshot("event_history.png");

    QVERIFY(tapEntry("eventHistory", description));
    QVERIFY(app_.waitShown("eventHistoryDetails"));
    QVERIFY(app_.platform().waitFor([&] {
        QQuickItem* text = app_.shown("eventHistoryDetailsText");
        return text && text->property("text").toString().startsWith("Título: Taller de cocina");
    }));
    QVERIFY(app_.waitShown("calendarEventRow"));
    app_.screenshot("event_details.png");

    deleteAndReload("eventHistory", "event");
    openHistory("historyTab_events");
    QVERIFY(app_.waitShown("eventHistoryEntry0"));
    QVERIFY(!titles("eventHistory").contains(description));
    app_.screenshot("event_history_after_delete.png");
}

QTEST_MAIN(TestE2EManagement)
#include "tst_e2e_management.moc"
