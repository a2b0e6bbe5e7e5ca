// The smallest Qt Quick window: the baseline for the app's cold start. Quits after its first
// frame is on screen.
#include <QGuiApplication>
#include <QQuickView>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(
        QUrl("data:text/plain,import QtQuick%0ARectangle { width: 360; height: 640; color: "
             "\"white\" }"));
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [] {
        std::puts("shown");
        QTimer::singleShot(0, qApp, &QGuiApplication::quit);
    });
    view.resize(360, 640);
    view.show();
    return app.exec();
}
