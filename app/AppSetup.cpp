#include "AppSetup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include "app/BundledFonts.h"
#include "app/FirstFrameFonts.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "session/VideoSceneManager.h"

namespace jardin {

void AppSetup::setApplicationInfo() {
    QGuiApplication::setOrganizationName("Jardin");
    QGuiApplication::setApplicationName("Jardin");
    QGuiApplication::setApplicationVersion(QStringLiteral(JARDIN_VERSION));
}

void AppSetup::registerScenes() {
    auto* loader = SceneLoader::instance();
    loader->registerScene("AppScene", QUrl("qrc:/qt/qml/Jardin/App/AppScene.qml"));
    loader->registerScene("CreatePostScene", QUrl("qrc:/qt/qml/Jardin/App/CreatePostScene.qml"));
    loader->registerScene("CreateParentPostScene",
                          QUrl("qrc:/qt/qml/Jardin/App/CreateParentPostScene.qml"));
    loader->registerScene(VideoSceneManager::kSceneName,
                          QUrl("qrc:/qt/qml/Jardin/App/VideoScene.qml"));
}

void AppSetup::loadFonts() {
    // A failure is only logged, so start-up goes on without the missing font.
    if (!BundledFonts::addFirstFrameFonts())
        qCWarning(lcRuntime) << "could not load the fonts of the first frame";
}

void AppSetup::holdCredentialStore() {
    Platform::instance().credentials().hold();
}

void AppSetup::finishAfterFirstFrame(QQuickWindow* window) {
    // The handler disconnects itself, but connect() returns the handle only after the lambda has
    // been made; the shared pointer lets both reach it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection, window] {
            QObject::disconnect(*connection);
            FirstFrameFonts::remember(window);
            // A zero delay moves the rest to a later turn of the event loop, after this handler
            // has returned.
            QTimer::singleShot(0, qApp, [] {
                Platform::instance().credentials().release();
                if (!BundledFonts::addOtherFonts())
                    qCWarning(lcRuntime) << "could not load the other font weights";
            });
        });
}

bool AppSetup::showLogConsole(bool flagGiven) {
    return flagGiven || Platform::instance().settings().value("showLogConsole", false).toBool();
}

}  // namespace jardin
