#include "AppSetup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QUrl>

#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"

namespace jardin {

void AppSetup::setApplicationInfo() {
    QGuiApplication::setOrganizationName("Jardin");
    QGuiApplication::setApplicationName("Jardin");
    QGuiApplication::setApplicationVersion(QStringLiteral(JARDIN_VERSION));
}

void AppSetup::registerScenes() {
    auto* loader = SceneLoader::instance();
    loader->registerScene("AppScene", QUrl("qrc:/qt/qml/Jardin/App/AppScene.qml"));
    loader->registerScene("CreatePostScene", QUrl("qrc:/qt/qml/Jardin/App/CreatePostScene.qml"));
}

void AppSetup::loadFonts() {
    const char* fonts[] = {
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf",
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    };
    for (const char* font : fonts)
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QFont base("Roboto");
    QGuiApplication::setFont(base);
}

bool AppSetup::showLogConsole(bool flagGiven) {
    return flagGiven || Platform::instance().settings().value("showLogConsole", false).toBool();
}

}  // namespace jardin
