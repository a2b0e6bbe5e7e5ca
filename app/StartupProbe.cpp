/*
 * Looks for a visible loginButton after each swapped frame; once there is one, it prints the line,
 * flushes it for a reader on a pipe, and quits through the event loop.
 */
#include "StartupProbe.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

namespace jardin {

void StartupProbe::start(QQuickWindow* window) {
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
