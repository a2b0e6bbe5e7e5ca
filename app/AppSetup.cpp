#include "AppSetup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"

namespace jardin {

namespace {
void addFont(const char* file) {
    const QString path = QStringLiteral(":/fonts/") + QLatin1String(file);
    if (QFontDatabase::addApplicationFont(path) < 0)
        qCWarning(lcRuntime).noquote() << "could not load the font" << path;
}
}  // namespace

void AppSetup::setApplicationInfo() {
    QGuiApplication::setOrganizationName("Jardin");
    QGuiApplication::setApplicationName("Jardin");
    QGuiApplication::setApplicationVersion(QStringLiteral(JARDIN_VERSION));
}

void AppSetup::registerScenes() {
    auto* loader = SceneLoader::instance();
    loader->registerScene("AppScene", QUrl("qrc:/qt/qml/Jardin/App/AppScene.qml"));
    loader->registerScene("CreatePostScene", QUrl("qrc:/qt/qml/Jardin/App/CreatePostScene.qml"));
}

void AppSetup::loadFonts() {
    addFont("Roboto-Regular.ttf");
    addFont("MaterialIcons-Regular.ttf");
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
}

void AppSetup::loadOtherFontsAfterFirstFrame(QQuickWindow* window) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection] {
        QObject::disconnect(*connection);
        QTimer::singleShot(0, qApp, [] {
            addFont("Roboto-Medium.ttf");
            addFont("Roboto-Bold.ttf");
        });
    });
}

bool AppSetup::showLogConsole(bool flagGiven) {
    return flagGiven || Platform::instance().settings().value("showLogConsole", false).toBool();
}

}  // namespace jardin
