#include <QtQml/qqmlextensionplugin.h>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include "runtime/Log.h"

Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName("Jardin");
    QGuiApplication::setApplicationName("Jardin");
    QGuiApplication::setApplicationVersion(QStringLiteral(JARDIN_VERSION));
    jardin::Log::install();
    QQuickStyle::setStyle("Material");

    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.load(QUrl("qrc:/qt/qml/Jardin/App/Main.qml"));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
