// Every QML module the app's main window imports, as static plugins. Linked as an object library
// into each program that loads the main window (the app, its end-to-end tests and benchmarks).
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Jardin_AppPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_RuntimePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_UiPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_NotificationsPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_WallPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ViewerPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_GalleryPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_CalendarPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ContentPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ProfilesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_AudiencePlugin)
Q_IMPORT_QML_PLUGIN(Jardin_AccountsPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_MatchesPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_AuthoringPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Jardin_ManagementPlugin)
