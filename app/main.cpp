#include <QtQml/qqmlextensionplugin.h>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "app/AppSetup.h"
#include "app/DemoScreenshots.h"
#include "app/ImageProviders.h"
#include "app/StartupProbe.h"
#include "runtime/Log.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"

Q_IMPORT_QML_PLUGIN(Jardin_AppPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_UiPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_NotificationsPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_AuthoringPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    jardin::AppSetup::setApplicationInfo();
    jardin::Log::install();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {"config", "Endpoint configuration file to use instead of the built-in one.", "file"});
    parser.addOption(
        {"startup-probe", "Print \"shown\" once the login panel is on screen, then quit."});
    parser.addOption({"demo-screenshots",
                      "Sign in as the demo family and save screenshots into this folder.", "dir"});
    parser.addOption({"log-console", "Show the on-screen log console."});
    parser.process(app);
    QString config = parser.value("config");
    if (config.isEmpty())
        config = qEnvironmentVariable("JARDIN_CONFIG");
    if (!config.isEmpty())
        jardin::GameServicesURLsConfig::setOverridePath(config);
    const QString shots = parser.value("demo-screenshots");
    if (!shots.isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QQuickStyle::setStyle("Material");
    jardin::AppSetup::loadFonts();
    jardin::AppSetup::registerScenes();
    jardin::SceneLoader::instance()->loadNow("AppScene");

    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    jardin::registerImageProviders(engine);
    engine.setInitialProperties(
        {{"showLogConsole", jardin::AppSetup::showLogConsole(parser.isSet("log-console"))}});
    engine.load(QUrl("qrc:/qt/qml/Jardin/App/Main.qml"));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (!shots.isEmpty())
        jardin::DemoScreenshots::start(engine, shots);
    if (parser.isSet("startup-probe"))
        jardin::StartupProbe::start(engine);
    return app.exec();
}
