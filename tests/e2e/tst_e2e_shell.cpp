// The family frame offscreen against the demo backend: the login panel's fonts are remembered for
// the next start; the demo family signs in with unread news, the bell's dot, the bell list's
// sentences and the side-menu marks show them, and an entry leads to its panel. Screenshots of the
// frame, the open bell list and the open side menu.

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>

#include "AppDriver.h"
#include "SettledAnswers.h"
#include "notifications/NotificationsManager.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"

using namespace jardin;

class TestE2EShell : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstFrameFontsAreRemembered();
    void familyWithNewsSeesTheDot();
    void bellListTellsWhatIsNew();
    void sideMenuMarksPostsAndMessages();
    void entryLeadsToItsPanel();

  private:
    QStringList entrySentences();
    int notificationRequests(const std::string& query);

    test::AppDriver app_;
};

void TestE2EShell::initTestCase() {
    app_.start("JardinE2EShell", "e2e_shell");
    QVERIFY(app_.started());
}

void TestE2EShell::cleanupTestCase() {
    app_.stop();
}

// The sentences of the bell list, top to bottom.
QStringList TestE2EShell::entrySentences() {
    QList<QQuickItem*> entries;
    test::AppDriver::collectVisible(app_.window()->contentItem(), "notificationEntry_", entries);
    std::sort(entries.begin(), entries.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    QStringList out;
    for (auto* entry : entries)
        if (auto* text = test::AppDriver::findVisible(entry, "notificationText"))
            out << text->property("text").toString();
    return out;
}

int TestE2EShell::notificationRequests(const std::string& query) {
    int count = 0;
    for (const auto& request : app_.server().receivedRequests())
        if (request.operation == "getNotificationsRead" && request.query == query)
            ++count;
    return count;
}

// Once the first frame is drawn, the fonts of its shown texts are kept for the next start.
void TestE2EShell::firstFrameFontsAreRemembered() {
    QVERIFY(app_.waitShown("loginButton"));
    const QString buttonFont =
        app_.shown("loginButton")->property("font").value<QFont>().toString();
    QVERIFY(app_.platform().waitFor([&] {
        return Platform::instance()
            .settings()
            .value("firstFrameFonts")
            .toStringList()
            .contains(buttonFont);
    }));
}

void TestE2EShell::familyWithNewsSeesTheDot() {
    QVERIFY(app_.waitShown("loginPanel"));
    QVERIFY(!app_.shown("bellButton"));
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(app_.waitShown("bellRedDot"));
    QCOMPARE(notificationRequests("read=false"), 1);
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Muro"));
    QVERIFY(app_.shown("tab_wallAlert"));
    QVERIFY(app_.shown("tab_messagesAlert"));
    QVERIFY(app_.shown("menuButton"));
    app_.screenshot("frame.png");
}

void TestE2EShell::bellListTellsWhatIsNew() {
    app_.click("bellButton");
    QVERIFY(app_.waitShown("bellNotificationsPanel"));
    QVERIFY(!app_.shown("wallPanel"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Novedades"));
    QCOMPARE(entrySentences(),
             QStringList({"Tienes 1 evento nuevo", "Tienes 2 publicaciones nuevas",
                          "Tienes 3 mensajes nuevos"}));
    QVERIFY(!app_.shown("noNotifications"));
    app_.screenshot("bell_list.png");

    // The next poll brings the same counts: the list is rebuilt, not extended.
    const int answered = app_.server().answeredCount();
    app_.platform().clock().advance(5000);
    QVERIFY(app_.platform().waitFor([&] { return notificationRequests("read=false") == 2; }));
    // Its answer has been handled.
    QVERIFY(test::settledAnswers(app_.platform(), app_.server(), answered + 1) > 0);
    QCOMPARE(entrySentences().size(), 3);
}

void TestE2EShell::sideMenuMarksPostsAndMessages() {
    app_.click("menuButton");
    QVERIFY(app_.waitShown("sideMenu_logout"));
    QVERIFY(app_.shown("sideMenu_wallAlert"));
    QVERIFY(app_.shown("sideMenu_messagesAlert"));
    QVERIFY(!app_.shown("sideMenu_calendarAlert"));
    QVERIFY(app_.shown("closePanelDetector"));
    app_.screenshot("side_menu.png");

    // A touch outside the menu closes it.
    app_.clickAt(QPointF(app_.window()->width() - 20, app_.window()->height() / 2));
    QVERIFY(app_.waitHidden("closePanelDetector"));
    QVERIFY(app_.waitHidden("sideMenu_logout"));
    QVERIFY(app_.shown("bellNotificationsPanel"));
}

void TestE2EShell::entryLeadsToItsPanel() {
    app_.click("notificationEntry_messages");
    QVERIFY(app_.waitShown("messagesPanel"));
    QVERIFY(!app_.shown("bellNotificationsPanel"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Mensajes"));
    // Polling restarted with "true"; the backend has marked the news as seen.
    QVERIFY(app_.platform().waitFor([&] { return notificationRequests("read=true") == 1; }));
    QVERIFY(app_.waitHidden("bellRedDot"));
    QVERIFY(app_.waitHidden("tab_messagesAlert"));
    auto* notifications = Scene::find<NotificationsManager>();
    QVERIFY(notifications);
    QCOMPARE(notifications->checkValue(), QString("true"));

    app_.click("bellButton");
    QVERIFY(app_.waitShown("noNotifications"));
    QVERIFY(entrySentences().isEmpty());
    app_.screenshot("bell_list_empty.png");

    app_.click("menuButton");
    QVERIFY(app_.waitShown("sideMenu_logout"));
    app_.click("sideMenu_logout");
    QVERIFY(app_.waitShown("loginPanel"));
    QVERIFY(!notifications->isChecking());
}

QTEST_MAIN(TestE2EShell)
#include "tst_e2e_shell.moc"
