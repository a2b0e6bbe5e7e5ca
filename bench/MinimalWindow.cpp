// The smallest Qt Quick window: the baseline for the app's cold start. Quits after its first
// frame is on screen. With --controls it shows a Material ApplicationWindow with one button
// instead, which tells what Qt Quick Controls and the style cost by themselves.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {
const char* kPlain =
    "import QtQuick\n"
    "Window { width: 360; height: 640; visible: true; color: \"white\" }\n";
const char* kControls =
    "import QtQuick\nimport QtQuick.Controls\n"
    "ApplicationWindow { width: 360; height: 640; visible: true\n"
    "    Button { anchors.centerIn: parent; text: \"Iniciar sesión\" } }\n";
}  // namespace

int main(int argc, char* argv[]) {
    const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    QGuiApplication app(argc, argv);
    if (controls)
        QQuickStyle::setStyle("Material");
    QQmlApplicationEngine engine;
    engine.loadData(controls ? kControls : kPlain);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::puts("shown");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QGuiApplication::quit);
    });
    return app.exec();
}
