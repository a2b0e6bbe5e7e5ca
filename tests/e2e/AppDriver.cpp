/*
 * Runs the application's real window against a demo server and drives it with synthetic key and
 * mouse events. start() builds things in a fixed order: server, platform, a cleared credential,
 * scenes, then the window. window_ is set last, so started() is true only when the steps checked
 * before it passed. Lookups walk the visual tree from the window's content item and need a started
 * driver, and the waits repeat such a lookup through the platform until it holds. Typing and
 * clicking find their item first, then send events to the window rather than calling the item's
 * handlers.
 */
#include "AppDriver.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "ServicesTestConfig.h"
#include "app/AppSetup.h"
#include "runtime/Platform.h"
#include "runtime/Routine.h"
#include "runtime/SceneLoader.h"

namespace jardin::test {

AppDriver::~AppDriver() {
    stop();
}

void AppDriver::start(const QString& credentialService, const QString& outputName,
                      server::DemoServer::Options options) {
    server_ = std::make_unique<server::DemoServer>(std::move(options));
    QVERIFY(server_->start());
    platform_ = std::make_unique<TestPlatform>();
    // A credential service of its own, so the tests running alongside do not interfere; nothing
    // remembered from an earlier run.
    Platform::instance().setCredentialService(credentialService);
    bool removed = false;
    Routines routines;
    // The flag is a parameter, not a capture: a coroutine keeps its parameters in its frame, while
    // captures would die with this temporary lambda. `removed` is declared before `routines`, so
    // it also outlives them.
    routines.start([](bool& done) -> Routine {
        co_await Platform::instance().credentials().remove("pass");
        done = true;
    }(removed));
    QVERIFY(platform_->waitFor([&] { return removed; }));
    ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
    output_ = QDir(qEnvironmentVariable("JARDIN_TEST_OUTPUT", QDir::tempPath()) + "/" + outputName);
    QVERIFY(output_.mkpath("."));

    AppSetup::setApplicationInfo();
    // Qt Quick takes the graphics API and the style only before the first window and the first
    // controls are loaded, so both precede the scenes.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle("Material");
    AppSetup::registerScenes();
    AppSetup::holdCredentialStore();
    SceneLoader::instance()->loadNow("AppScene");
    mainWindow_ = std::make_unique<MainWindow>();
    QQuickWindow* window = mainWindow_->window();
    QVERIFY(window);
    AppSetup::finishAfterFirstFrame(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window_ = window;
}

// The plain pointer is cleared before the window behind it is destroyed, and the window goes
// before the platform. A second call finds nothing left to release, so the destructor can follow
// an explicit stop.
void AppDriver::stop() {
    window_ = nullptr;
    mainWindow_.reset();
    platform_.reset();
}

// List- and repeater-made items are only reachable through the visual tree.
void AppDriver::collectVisible(QQuickItem* root, const QString& prefix, QList<QQuickItem*>& out) {
    for (QQuickItem* child : root->childItems()) {
        // A hidden item ends the descent, so its children are not visited. `root` itself is not
        // tested.
        if (!child->isVisible())
            continue;
        if (child->objectName().startsWith(prefix))
            out << child;
        collectVisible(child, prefix, out);
    }
}

QQuickItem* AppDriver::messageBubble(const QString& text) const {
    QList<QQuickItem*> labels;
    collectVisible(window_->contentItem(), "message_", labels);
    for (QQuickItem* label : labels)
        if (label->objectName().endsWith("_text") && label->property("text").toString() == text)
            return label;
    return nullptr;
}

// The prefix search is wider than needed: "calendarDay_1" also collects calendarDay_10, so the
// exact name decides.
QQuickItem* AppDriver::findVisible(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    collectVisible(root, name, found);
    for (auto* item : found)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QList<QQuickItem*> AppDriver::allShown(const QString& name) const {
    QList<QQuickItem*> found;
    collectVisible(window_->contentItem(), name, found);
    found.removeIf([&](QQuickItem* item) { return item->objectName() != name; });
    return found;
}

QQuickItem* AppDriver::shown(const QString& name) const {
    return findVisible(window_->contentItem(), name);
}

bool AppDriver::waitShown(const QString& name) {
    return platform_->waitFor([&] { return shown(name) != nullptr; }, 10000);
}

bool AppDriver::waitHidden(const QString& name) {
    return platform_->waitFor([&] { return shown(name) == nullptr; }, 10000);
}

void AppDriver::type(const QString& name, const QString& text) {
    auto* field = shown(name);
    QVERIFY2(field, qPrintable(name));
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(window_, Qt::Key_Backspace);
    // The character travels as the event's text with no key code, so accented letters can be typed
    // too.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(field->property("text").toString(), text);
}

void AppDriver::click(const QString& name) {
    auto* item = shown(name);
    QVERIFY2(item, qPrintable(name));
    // The click lands on whatever lies at the item's centre, so an item that is covered or
    // scrolled away does not receive it.
    clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

void AppDriver::clickAt(QPointF point) {
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

void AppDriver::signIn(const QString& email, const QString& password) {
    type("emailInput", email);
    type("passInput", password);
    click("loginButton");
}

QImage AppDriver::grab() {
    platform_->tick(2);
    QTest::qWait(300);  // pictures decode asynchronously; the menus slide
    platform_->tick(2);
    return window_->grabWindow();
}

void AppDriver::save(const QImage& image, const QString& fileName) {
    const QString path = output_.filePath(fileName);
    QVERIFY2(image.save(path), qPrintable(path));
    qInfo().noquote() << "screenshot" << path;
}

QImage AppDriver::screenshot(const QString& fileName) {
    const QImage image = grab();
    save(image, fileName);
    return image;
}

}  // namespace jardin::test
