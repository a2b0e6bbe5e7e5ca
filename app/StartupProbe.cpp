#include "StartupProbe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

namespace jardin {

void StartupProbe::start(QQmlApplicationEngine& engine) {
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        auto* button = window->findChild<QQuickItem*>("loginButton");
        if (!button || !button->isVisible())
            return;
        std::puts("shown");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QGuiApplication::quit);
    });
}

}  // namespace jardin
