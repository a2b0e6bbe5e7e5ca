#pragma once

#include <QQmlEngine>
#include <QVariantMap>
#include <memory>

#include "runtime/RefusedQmlNetwork.h"

class QQuickWindow;

namespace jardin {

// The app's main window: a QML engine with the app's image providers and the window Main.qml
// makes, created at once. A plain engine: QQmlApplicationEngine sends every URL it loads through
// a file selector, a search of all resources per file, and the app selects no files.
class MainWindow {
  public:
    explicit MainWindow(const QVariantMap& initialProperties = {});
    ~MainWindow();

    QQmlEngine& engine() { return engine_; }
    // Null when Main.qml could not be created (the reasons are logged).
    QQuickWindow* window() const { return window_.get(); }

  private:
    RefusedQmlNetwork network_;  // outlives the engine that uses it
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;  // goes before the engine
};

}  // namespace jardin
