// The real main window and scenes offscreen against the demo backend: the login panel, a refused
// login, the family wall and the staff scene, each checked on screen and saved as a screenshot.

#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "DemoServer.h"
#include "TestPlatform.h"
#include "app/AppSetup.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"
#include "session/AutoLoginController.h"

Q_IMPORT_QML_PLUGIN(Jardin_AppPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_UiPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_NotificationsPlugin)

using namespace jardin;
using jardin::server::DemoServer;

namespace {

// Points the development environment of the app's endpoint configuration at `baseUrl`.
void pointServicesAt(const QString& baseUrl) {
    auto config = GameServicesURLsConfig::loadFile(JARDIN_SERVICES_CONFIG_FILE);
    config.activeDataBase = DatabaseToAim::development;
    for (auto& environment : config.environmentsToAim)
        if (environment.service == DatabaseToAim::development)
            environment.serviceURL = baseUrl;
    GameServicesURLsConfig::setOverride(config);
}

}  // namespace

class TestE2ELogin : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginPanelOnFirstStart();
    void refusedLoginShowsTheMessage();
    void familyLandsOnTheWall();
    void staffLandsOnTheirScene();

  private:
    QQuickItem* shown(const QString& name) const;
    bool waitShown(const QString& name);
    void type(const QString& name, const QString& text);
    void click(const QString& name);
    void screenshot(const QString& fileName);

    std::unique_ptr<DemoServer> server_;
    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    QDir output_;
};

void TestE2ELogin::initTestCase() {
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    platform_ = std::make_unique<test::TestPlatform>();
    // A credential service of its own, so the login tests running alongside do not interfere.
    Platform::instance().setCredentialService("JardinE2E");
    bool removed = false;
    Routines routines;
    routines.start([](bool& done) -> Routine {
        co_await Platform::instance().credentials().remove("pass");
        done = true;
    }(removed));
    QVERIFY(platform_->waitFor([&] { return removed; }));
    pointServicesAt(QString::fromStdString(server_->baseUrl()));
    output_ = QDir(qEnvironmentVariable("JARDIN_TEST_OUTPUT", QDir::tempPath()) + "/e2e_login");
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

void TestE2ELogin::cleanupTestCase() {
    engine_.reset();
    platform_.reset();
}

// Items are looked up through the visual tree, where the Loader's scene hangs too.
static QQuickItem* findVisible(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (auto* found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* TestE2ELogin::shown(const QString& name) const {
    return findVisible(window_->contentItem(), name);
}

bool TestE2ELogin::waitShown(const QString& name) {
    return platform_->waitFor([&] { return shown(name) != nullptr; }, 10000);
}

void TestE2ELogin::type(const QString& name, const QString& text) {
    auto* field = shown(name);
    QVERIFY2(field, qPrintable(name));
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(window_, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(field->property("text").toString(), text);
}

void TestE2ELogin::click(const QString& name) {
    auto* item = shown(name);
    QVERIFY2(item, qPrintable(name));
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, center.toPoint());
}

void TestE2ELogin::screenshot(const QString& fileName) {
    platform_->tick(2);
    const QString path = output_.filePath(fileName);
    QVERIFY(window_->grabWindow().save(path));
    qInfo().noquote() << "screenshot" << path;
}

void TestE2ELogin::loginPanelOnFirstStart() {
    QVERIFY(waitShown("loginPanel"));
    QVERIFY(
        platform_->waitFor([&] { return !shown("rememberToggle")->property("checked").toBool(); }));
    QCOMPARE(shown("emailInput")->property("text").toString(), QString());
    QCOMPARE(shown("passInput")->property("text").toString(), QString());
    QCOMPARE(shown("loginButton")->property("text").toString(), QString("Iniciar sesión"));
    QVERIFY(!shown("alertLabel"));
    QVERIFY(!shown("wallPanel"));
    QVERIFY(!shown("familyTopBar"));
    QVERIFY(platform_->waitFor(
        [&] { return shown("versionLabel")->property("text").toString().startsWith("version "); }));
    screenshot("login.png");
}

void TestE2ELogin::refusedLoginShowsTheMessage() {
    type("emailInput", "familia.gomez@jardin.demo");
    type("passInput", "clave-equivocada");
    click("loginButton");
    QVERIFY(waitShown("alertLabel"));
    QCOMPARE(shown("alertLabel")->property("text").toString(),
             QString("Correo o contraseña incorrectos"));
    QVERIFY(waitShown("alertPanelText"));
    QCOMPARE(shown("alertPanelText")->property("text").toString(),
             QString("Correo o contraseña incorrectos"));
    QVERIFY(shown("loginButton")->property("enabled").toBool());
    QVERIFY(shown("loginPanel"));
    screenshot("login_failed.png");
}

void TestE2ELogin::familyLandsOnTheWall() {
    type("passInput", "jardin123");
    QTest::keyClick(window_, Qt::Key_Return);  // Enter in the password field signs in
    QVERIFY(waitShown("wallPanel"));
    QVERIFY(!shown("loginPanel"));
    QVERIFY(shown("familyTopBar"));
    QVERIFY(shown("familyTabs"));
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Muro"));
    QVERIFY(!AutoLoginController::UserToken().isEmpty());
    QVERIFY(shown("alertPanel"));  // the refusal's alert stays for its time, then hides
    platform_->clock().advance(5000);
    QVERIFY(platform_->waitFor([&] { return !shown("alertPanel"); }));
    screenshot("wall.png");

    click("tab_messages");
    QVERIFY(waitShown("messagesPanel"));
    QCOMPARE(shown("panelTitle")->property("text").toString(), QString("Mensajes"));

    click("logoutButton");
    QVERIFY(waitShown("loginPanel"));
    QVERIFY(!shown("familyTopBar"));
}

void TestE2ELogin::staffLandsOnTheirScene() {
    type("emailInput", "maestra.ana@jardin.demo");
    type("passInput", "jardin123");
    click("loginButton");
    QVERIFY(waitShown("teacherTopBar"));
    QCOMPARE(SceneLoader::instance()->sceneName(), QString("CreatePostScene"));
    QCOMPARE(shown("teacherTitle")->property("text").toString(), QString("Crear publicación"));
    QVERIFY(!shown("loginPanel"));
    QVERIFY(!shown("wallPanel"));
    screenshot("teacher.png");

    AutoLoginController::performAutoLogin = true;
    click("teacherLogoutButton");
    QVERIFY(platform_->waitFor([] { return SceneLoader::instance()->sceneName() == "AppScene"; }));
    QVERIFY(waitShown("loginPanel"));
    QVERIFY(!AutoLoginController::performAutoLogin);
}

QTEST_MAIN(TestE2ELogin)
#include "tst_e2e_login.moc"
