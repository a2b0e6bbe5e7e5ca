#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickWindow>

#include "app/ImageProviders.h"
#include "runtime/Log.h"

namespace jardin {

MainWindow::MainWindow(const QVariantMap& initialProperties) {
    QObject::connect(&engine_, &QQmlEngine::quit, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&engine_, &QQmlEngine::exit, qApp, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registerImageProviders(engine_);
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/qt/qml/Jardin/App/Main.qml")),
                            QQmlComponent::PreferSynchronous);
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
