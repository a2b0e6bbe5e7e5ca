#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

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
                      "Sign in with --demo-account (its password on the first line of standard "
                      "input) and save screenshots into this folder.",
                      "dir"});
    parser.addOption(
        {"demo-account", "E-mail of the account the screenshots sign in with.", "email"});
    parser.addOption({"log-console", "Show the on-screen log console."});
    parser.process(app);
    QString config = parser.value("config");
    if (config.isEmpty())
        config = qEnvironmentVariable("JARDIN_CONFIG");
    if (!config.isEmpty())
        jardin::GameServicesURLsConfig::setOverridePath(config);
    const QString shots = parser.value("demo-screenshots");
    jardin::DemoScreenshots::Account account;
    if (!shots.isEmpty()) {
        account.email = parser.value("demo-account");
        if (!account.email.isEmpty())
            account.password = jardin::DemoScreenshots::readPassword();
        if (const QString refusal = jardin::DemoScreenshots::refusal(account); !refusal.isEmpty()) {
            std::fprintf(stderr, "jardin: %s\n", qPrintable(refusal));
            return 2;
        }
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    QQuickStyle::setStyle("Material");
    jardin::AppSetup::registerScenes();
    jardin::AppSetup::holdCredentialStore();
    jardin::SceneLoader::instance()->loadNow("AppScene");

    jardin::MainWindow mainWindow(
        {{"showLogConsole", jardin::AppSetup::showLogConsole(parser.isSet("log-console"))}});
    QQuickWindow* window = mainWindow.window();
    if (!window)
        return 1;
    // Routines waiting on frames run on the window's rendered frames.
    jardin::Platform::instance().frameClock().setWindow(window);
    jardin::AppSetup::finishAfterFirstFrame(window);
    if (!shots.isEmpty())
        jardin::DemoScreenshots::start(window, shots, account);
    if (parser.isSet("startup-probe"))
        jardin::StartupProbe::start(window);
    return app.exec();
}
