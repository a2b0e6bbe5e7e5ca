#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQuickWindow>

#include "app/AppSetup.h"
#include "app/FirstFrameFonts.h"
#include "app/ImageProviders.h"
#include "runtime/Log.h"
#include "runtime/SceneLoader.h"

namespace jardin {

namespace {

// Where the engine looks for modules: ours in the resources, then where Qt keeps its own. The
// engine's default list also has the program's folder and a legacy resource folder, which it
// would probe for every import and each of its versions, each probe a walk over all resource trees.
void setImportPaths(QQmlEngine& engine) {
    QStringList paths{QStringLiteral("qrc:/qt/qml")};
    for (const char* variable : {"QML_IMPORT_PATH", "QML2_IMPORT_PATH"})
        paths += qEnvironmentVariable(variable).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    paths += QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    engine.setImportPathList(paths);
}

}  // namespace

MainWindow::MainWindow(const QVariantMap& initialProperties) {
    QObject::connect(&engine_, &QQmlEngine::quit, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&engine_, &QQmlEngine::exit, qApp, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    engine_.setNetworkAccessManagerFactory(&network_);
    setImportPaths(engine_);
    registerImageProviders(engine_);
    // The engine's thread reads the window's and the first scene's QML and registers the types of
    // the modules they import while this thread loads the fonts and makes the first frame's font
    // engines; then the window waits for it.
    const QUrl url(QStringLiteral("qrc:/qt/qml/Jardin/App/Main.qml"));
    QQmlComponent windowTypes(&engine_, url, QQmlComponent::Asynchronous);
    QQmlComponent sceneTypes(&engine_, SceneLoader::instance()->sceneUrl(),
                             QQmlComponent::Asynchronous);
    AppSetup::loadFonts();
    FirstFrameFonts::prepare();
    QQmlComponent component(&engine_, url, QQmlComponent::PreferSynchronous);
    QObject* root = component.createWithInitialProperties(initialProperties);
    window_.reset(qobject_cast<QQuickWindow*>(root));
    if (!window_) {
        delete root;
        for (const QQmlError& error : component.errors())
            qCWarning(lcRuntime) << error.toString();
    }
}

MainWindow::~MainWindow() = default;

}  // namespace jardin
