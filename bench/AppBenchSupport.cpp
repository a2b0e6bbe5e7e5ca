#include "AppBenchSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>

#include "app/AppSetup.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"
#include "session/PanelNavigationManager.h"

namespace jardin {

namespace {

// List and Repeater delegates are only reachable through the visual tree.
void collectVisible(QQuickItem* root, const QString& name, QList<QQuickItem*>& out) {
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            out << child;
        // The search goes on below a match too, so nested items of the same name are all
        // collected, parents first.
        collectVisible(child, name, out);
    }
}

// Unlike collectVisible, this goes into hidden subtrees and stops at the first match.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Gives -1 when the file cannot be opened or has no such field.
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match. A line "VmRSS:   51200 kB" leaves "51200 kB"
    // after the trim, and the part before the space gives 51200.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

double usageMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    // Seconds and microseconds are joined as milliseconds: 1 s and 250000 µs give 1250.
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

void AppBenchSupport::pointServicesAt(const QString& baseUrl) {
    auto config = GameServicesURLsConfig::loadFile(JARDIN_SERVICES_CONFIG_FILE);
    config.activeDataBase = DatabaseToAim::development;
    for (auto& environment : config.environmentsToAim)
        if (environment.service == DatabaseToAim::development)
            environment.serviceURL = baseUrl;
    GameServicesURLsConfig::setOverride(config);
}

AppBenchSupport::AppBenchSupport(server::DemoServer::Options options)
    : server_(std::make_unique<server::DemoServer>(std::move(options))) {}

AppBenchSupport::AppBenchSupport(QString baseUrl) : externalBaseUrl_(std::move(baseUrl)) {}

AppBenchSupport::~AppBenchSupport() {
    // The app goes first, so that the server is still there while the window and its engine are
    // torn down.
    mainWindow_.reset();
    if (server_)
        server_->stop();
}

QString AppBenchSupport::baseUrl() const {
    return server_ ? QString::fromStdString(server_->baseUrl()) : externalBaseUrl_;
}

bool AppBenchSupport::start() {
    // Without a server of its own the object has nothing to start here and uses the external URL.
    if (server_ && !server_->start())
        return false;
    // The test locations and the separate credential service name keep a run apart from the data
    // of an installed app, so both are set before the app's own set-up begins.
    QStandardPaths::setTestModeEnabled(true);
    Platform::instance().setCredentialService(QStringLiteral("JardinBench"));
    pointServicesAt(baseUrl());

    AppSetup::setApplicationInfo();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppSetup::registerScenes();
    AppSetup::holdCredentialStore();
    // MainWindow's constructor asks the loader for the scene's URL, so the scene is chosen first.
    SceneLoader::instance()->loadNow(QStringLiteral("AppScene"));
    mainWindow_ = std::make_unique<MainWindow>();
    window_ = mainWindow_->window();
    if (!window_)
        return false;
    Platform::instance().frameClock().setWindow(window_);
    AppSetup::finishAfterFirstFrame(window_);
    return QTest::qWaitForWindowExposed(window_) && waitShown("loginPanel");
}

bool AppBenchSupport::signIn() {
    return signIn(QStringLiteral("familia.gomez@jardin.demo"), QStringLiteral("jardin123"),
                  QStringLiteral("wallPanel"));
}

bool AppBenchSupport::signIn(const QString& email, const QString& password,
                             const QString& shownAfter) {
    // type() does nothing when its field is not shown, so a missing field comes to light only when
    // the wait for shownAfter runs out.
    type(QStringLiteral("emailInput"), email);
    type(QStringLiteral("passInput"), password);
    return click(QStringLiteral("loginButton")) && waitShown(shownAfter);
}

PanelNavigationManager* AppBenchSupport::navigation() const {
    return Scene::find<PanelNavigationManager>();
}

// Checks the condition at once, then polls it from a nested event loop until it holds or the time
// is up. The condition is called many times, so it should be cheap and free of side effects. The
// last call decides the result, so one that comes true at the deadline still counts.
bool AppBenchSupport::waitFor(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;  // a benchmark drives the app from outside, as a test runner would
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // With the loop as its context, this timer is dropped if the loop ends early and is destroyed.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

void AppBenchSupport::idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem* AppBenchSupport::find(const QString& name) const {
    return window_ ? findItem(window_->contentItem(), name) : nullptr;
}

QQuickItem* AppBenchSupport::shown(const QString& name) const {
    // value(0) gives a null pointer when nothing was found.
    return allShown(name).value(0);
}

QList<QQuickItem*> AppBenchSupport::allShown(const QString& name) const {
    QList<QQuickItem*> found;
    if (window_)
        collectVisible(window_->contentItem(), name, found);
    return found;
}

bool AppBenchSupport::waitShown(const QString& name, int timeoutMs) {
    return waitFor([&] { return shown(name) != nullptr; }, timeoutMs);
}

void AppBenchSupport::type(const QString& name, const QString& text) {
    QQuickItem* field = shown(name);
    if (!field)
        return;
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "selectAll");
    // Everything is selected at this point, so one Backspace empties the field before the new text
    // is typed.
    QTest::keyClick(window_, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// True means that the click was sent, not that the item reacted; callers wait for the effect
// themselves.
bool AppBenchSupport::click(const QString& name) {
    QQuickItem* item = shown(name);
    if (!item)
        return false;
    // Scene coordinates are also the window's, which mouseClick expects; an 80 by 30 item at (100,
    // 200) is clicked at (140, 215).
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, center.toPoint());
    return true;
}

int AppBenchSupport::requestsFor(const std::string& operation) const {
    // With an external server the requests cannot be seen, and -1 tells that apart from a count of
    // zero.
    if (!server_)
        return -1;
    int count = 0;
    for (const auto& request : server_->receivedRequests())
        if (request.operation == operation)
            ++count;
    return count;
}

long AppBenchSupport::residentKiB() {
    return statusKiB("VmRSS");
}

long AppBenchSupport::peakResidentKiB() {
    return statusKiB("VmHWM");
}

bool AppBenchSupport::resetPeakResident() {
    // Linux resets VmHWM when 5 is written to this file; where it cannot be opened, the result is
    // false.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double AppBenchSupport::cpuMs() {
    return usageMs(RUSAGE_SELF);
}

double AppBenchSupport::threadCpuMs() {
    return usageMs(RUSAGE_THREAD);
}

bool AppBenchSupport::waitForFrame(int timeoutMs) {
    bool swapped = false;
    const auto connection =
        QObject::connect(window_, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    // An idle scene swaps no frames, so one is requested.
    window_->update();
    waitFor([&] { return swapped; }, timeoutMs);
    // The handler writes to a local variable, so it must be gone before this function returns,
    // also after a time-out.
    QObject::disconnect(connection);
    return swapped;
}

// The handler captures this, so the object must stay where it was made; the destructor ends the
// connection.
FrameWatch::FrameWatch(QQuickWindow& window) {
    clock.start();
    connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [this] {
        const qint64 now = clock.nsecsElapsed();
        // The first frame has no predecessor and only sets the starting point. Frames at 5, 21 and
        // 55 ms give a longest interval of 34 ms and a count of 3.
        if (last >= 0)
            longest = std::max(longest, (now - last) / 1e6);
        last = now;
        ++frames;
    });
}

FrameWatch::~FrameWatch() {
    QObject::disconnect(connection);
}

StallWatch::StallWatch() {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, (now - last) / 1e6);
        last = now;
    });
    clock.start();
    timer.start();
}

BareAnswer bareGet(QNetworkAccessManager& network, const QNetworkRequest& request) {
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (reply->error() != QNetworkReply::NoError) {
        std::fprintf(stderr, "bare request failed: %s\n", qPrintable(reply->errorString()));
        std::exit(1);
    }
    const QByteArray body = reply->readAll();
    const BareAnswer answer{ms, body.size(), body};
    reply->deleteLater();
    return answer;
}

BareAnswer bareGet(const QString& baseUrl, const QByteArray& token, const QString& path) {
    // A manager made for this one call has no open connection to reuse, so the time includes
    // setting one up.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + path));
    request.setRawHeader("Authorization", "Bearer " + token);
    return bareGet(network, request);
}

}  // namespace jardin
