// The family frame offscreen against the demo backend: the demo family signs in with unread
// news, the bell's dot, the bell list's sentences and the side-menu marks show them, and an entry
// leads to its panel. Screenshots of the frame, the open bell list and the open side menu.

#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <algorithm>

#include "DemoServer.h"
#include "TestPlatform.h"
#include "app/AppSetup.h"
#include "notifications/NotificationsManager.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"

Q_IMPORT_QML_PLUGIN(Jardin_AppPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_UiPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_NotificationsPlugin)

using namespace jardin;
using jardin::server::DemoServer;

namespace {

void pointServicesAt(const QString& baseUrl) {
    auto config = GameServicesURLsConfig::loadFile(JARDIN_SERVICES_CONFIG_FILE);
    config.activeDataBase = DatabaseToAim::development;
    for (auto& environment : config.environmentsToAim)
        if (environment.service == DatabaseToAim::development)
            environment.serviceURL = baseUrl;
    GameServicesURLsConfig::setOverride(config);
}

// Repeater-made items are only reachable through the visual tree.
void collectVisible(QQuickItem* root, const QString& prefix, QList<QQuickItem*>& out) {
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName().startsWith(prefix))
            out << child;
        collectVisible(child, prefix, out);
    }
}

QQuickItem* findVisible(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    collectVisible(root, name, found);
    for (auto* item : found)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

}  // namespace

class TestE2EShell : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void familyWithNewsSeesTheDot();
    void bellListTellsWhatIsNew();
    void sideMenuMarksPostsAndMessages();
    void entryLeadsToItsPanel();

  private:
    QQuickItem* shown(const QString& name) const {
        return findVisible(window_->contentItem(), name);
    }
    bool waitShown(const QString& name);
    bool waitHidden(const QString& name);
    void type(const QString& name, const QString& text);
    void click(const QString& name);
    void clickAt(QPointF point);
    QStringList entrySentences() const;
    int notificationRequests(const std::string& query) const;
    void screenshot(const QString& fileName);

    std::unique_ptr<DemoServer> server_;
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    QDir output_;
};

void TestE2EShell::initTestCase() {
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    platform_ = std::make_unique<test::TestPlatform>();
    Platform::instance().setCredentialService("JardinE2EShell");
    pointServicesAt(QString::fromStdString(server_->baseUrl()));
    output_ = QDir(qEnvironmentVariable("JARDIN_TEST_OUTPUT", QDir::tempPath()) + "/e2e_shell");
    QVERIFY(output_.mkpath("."));

    AppSetup::setApplicationInfo();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle("Material");
    AppSetup::loadFonts();
    AppSetup::registerScenes();
    SceneLoader::instance()->loadNow("AppScene");
    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath("qrc:/qt/qml");
    engine_->load(QUrl("qrc:/qt/qml/Jardin/App/Main.qml"));
    QVERIFY(!engine_->rootObjects().isEmpty());
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestE2EShell::cleanupTestCase() {
    engine_.reset();
    platform_.reset();
}

bool TestE2EShell::waitShown(const QString& name) {
    return platform_->waitFor([&] { return shown(name) != nullptr; }, 10000);
}

bool TestE2EShell::waitHidden(const QString& name) {
    return platform_->waitFor([&] { return shown(name) == nullptr; }, 10000);
}

void TestE2EShell::type(const QString& name, const QString& text) {
    auto* field = shown(name);
    QVERIFY2(field, qPrintable(name));
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(window_, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(field->property("text").toString(), text);
}

void TestE2EShell::click(const QString& name) {
    auto* item = shown(name);
    QVERIFY2(item, qPrintable(name));
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

void TestE2EShell::clickAt(QPointF point) {
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

// The sentences of the bell list, top to bottom.
QStringList TestE2EShell::entrySentences() const {
    QList<QQuickItem*> entries;
    collectVisible(window_->contentItem(), "notificationEntry_", entries);
    std::sort(entries.begin(), entries.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    QStringList out;
    for (auto* entry : entries)
        if (auto* text = findVisible(entry, "notificationText"))
            out << text->property("text").toString();
    return out;
}

int TestE2EShell::notificationRequests(const std::string& query) const {
    int count = 0;
    for (const auto& request : server_->receivedRequests())
        if (request.operation == "getNotificationsRead" && request.query == query)
            ++count;
    return count;
}

void TestE2EShell::screenshot(const QString& fileName) {
    platform_->tick(2);
    QTest::qWait(300);  // the menus' slide animations
    platform_->tick(2);
    const QString path = output_.filePath(fileName);
    QVERIFY(window_->grabWindow().save(path));
    qInfo().noquote() << "screenshot" << path;
}

void TestE2EShell::familyWithNewsSeesTheDot() {
    QVERIFY(waitShown("loginPanel"));
    QVERIFY(!shown("bellButton"));
    type("emailInput", "familia.gomez@jardin.demo");
    type("passInput", "jardin123");
    click("loginButton");
    QVERIFY(waitShown("wallPanel"));
    QVERIFY(waitShown("bellRedDot"));
    QCOMPARE(notificationRequests("read=false"), 1);
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Muro"));
    QVERIFY(shown("tab_wallAlert"));
    QVERIFY(shown("tab_messagesAlert"));
    QVERIFY(shown("menuButton"));
    screenshot("frame.png");
}

void TestE2EShell::bellListTellsWhatIsNew() {
    click("bellButton");
    QVERIFY(waitShown("bellNotificationsPanel"));
    QVERIFY(!shown("wallPanel"));
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Novedades"));
    QCOMPARE(entrySentences(),
             QStringList({"Tienes 1 evento nuevo", "Tienes 2 publicaciones nuevas",
                          "Tienes 3 mensajes nuevos"}));
    QVERIFY(!shown("noNotifications"));
    screenshot("bell_list.png");

    // The next poll brings the same counts: the list is rebuilt, not extended.
    platform_->clock().advance(5000);
    QVERIFY(platform_->waitFor([&] { return notificationRequests("read=false") == 2; }));
    QTest::qWait(200);
    platform_->tick(2);
    QCOMPARE(entrySentences().size(), 3);
}

void TestE2EShell::sideMenuMarksPostsAndMessages() {
    click("menuButton");
    QVERIFY(waitShown("sideMenu_logout"));
    QVERIFY(shown("sideMenu_wallAlert"));
    QVERIFY(shown("sideMenu_messagesAlert"));
    QVERIFY(!shown("sideMenu_calendarAlert"));
    QVERIFY(shown("closePanelDetector"));
    screenshot("side_menu.png");

    // A touch outside the menu closes it.
    clickAt(QPointF(window_->width() - 20, window_->height() / 2));
    QVERIFY(waitHidden("closePanelDetector"));
    QVERIFY(waitHidden("sideMenu_logout"));
    QVERIFY(shown("bellNotificationsPanel"));
}

void TestE2EShell::entryLeadsToItsPanel() {
    click("notificationEntry_messages");
    QVERIFY(waitShown("messagesPanel"));
    QVERIFY(!shown("bellNotificationsPanel"));
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Mensajes"));
    // Polling restarted with "true"; the backend has marked the news as seen.
    QVERIFY(platform_->waitFor([&] { return notificationRequests("read=true") == 1; }));
    QVERIFY(waitHidden("bellRedDot"));
    QVERIFY(waitHidden("tab_messagesAlert"));
    auto* notifications = Scene::find<NotificationsManager>();
    QVERIFY(notifications);
    QCOMPARE(notifications->checkValue(), QString("true"));

    click("bellButton");
    QVERIFY(waitShown("noNotifications"));
    QVERIFY(entrySentences().isEmpty());
    screenshot("bell_list_empty.png");

    click("menuButton");
    QVERIFY(waitShown("sideMenu_logout"));
    click("sideMenu_logout");
    QVERIFY(waitShown("loginPanel"));
    QVERIFY(!notifications->isChecking());
}

QTEST_MAIN(TestE2EShell)
#include "tst_e2e_shell.moc"
