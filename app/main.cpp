/*
 * Runs the app: reads the command line, picks the configuration and graphics backend, opens the
 * main window and enters the event loop. The order matters, because application-wide choices such
 * as the style, the backend and the scene names have to be in place before MainWindow loads QML.
 * The window's frames then drive the frame clock, the postponed start-up work and, on request, the
 * screenshots or the probe.
 */
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>

#include "app/AppSetup.h"
#include "app/DemoScreenshots.h"
#include "app/MainWindow.h"
#include "app/StartupProbe.h"
#include "runtime/ApplicationState.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "services/GameServicesURLsConfig.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    jardin::AppSetup::setApplicationInfo();
    jardin::Log::install();
    // Polls and preloads pause while the app is in the background.
    jardin::ApplicationState::instance().followApplication();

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
    // Ends the process itself for --help, --version or an unknown option.
    parser.process(app);
    // The option wins over JARDIN_CONFIG; with neither, no override is set.
    QString config = parser.value("config");
    if (config.isEmpty())
        config = qEnvironmentVariable("JARDIN_CONFIG");
    if (!config.isEmpty())
        jardin::GameServicesURLsConfig::setOverridePath(config);
    const QString shots = parser.value("demo-screenshots");
    // The backend has to be chosen before the first QQuickWindow is made.
    if (!shots.isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QQuickStyle::setStyle("Material");
    jardin::AppSetup::registerScenes();
    jardin::AppSetup::holdCredentialStore();
    // Has to come before MainWindow, whose constructor asks the loader for the scene's URL.
    jardin::SceneLoader::instance()->loadNow("AppScene");

    // Declared after app, so the window and its engine are destroyed before the application
    // object.
    jardin::MainWindow mainWindow(
        {{"showLogConsole", jardin::AppSetup::showLogConsole(parser.isSet("log-console"))}});
    QQuickWindow* window = mainWindow.window();
    if (!window)
        return 1;
    // Routines waiting on frames run on the window's rendered frames.
    jardin::Platform::instance().frameClock().setWindow(window);
    jardin::AppSetup::finishAfterFirstFrame(window);
    if (!shots.isEmpty())
        jardin::DemoScreenshots::start(window, shots);
    if (parser.isSet("startup-probe"))
        jardin::StartupProbe::start(window);
    return app.exec();
}
