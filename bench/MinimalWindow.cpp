// The baselines for the app's cold start: the smallest Qt Quick window, or with --controls a
// Material ApplicationWindow with one button, which tells what Qt Quick Controls and the style
// cost by themselves. Both load the app's bundled fonts as the app does before its first frame
// (Roboto Regular and the icon font), print "shown" after their first frame and quit.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/BundledFonts.h"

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
    jardin::BundledFonts::addFirstFrameFonts();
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
