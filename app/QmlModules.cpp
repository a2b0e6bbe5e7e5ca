// Every QML module the app's main window imports. Linked as an object library into each program
// that loads the main window (the app, its end-to-end tests and benchmarks).
#include "runtime/QmlModule.h"

JARDIN_IMPORT_QML_MODULE(Jardin_App)
JARDIN_IMPORT_QML_MODULE(Jardin_Runtime)
JARDIN_IMPORT_QML_MODULE(Jardin_Services)
JARDIN_IMPORT_QML_MODULE(Jardin_Session)
JARDIN_IMPORT_QML_MODULE(Jardin_Ui)
JARDIN_IMPORT_QML_MODULE(Jardin_Notifications)
JARDIN_IMPORT_QML_MODULE(Jardin_Wall)
JARDIN_IMPORT_QML_MODULE(Jardin_Viewer)
JARDIN_IMPORT_QML_MODULE(Jardin_Gallery)
JARDIN_IMPORT_QML_MODULE(Jardin_Calendar)
JARDIN_IMPORT_QML_MODULE(Jardin_Content)
JARDIN_IMPORT_QML_MODULE(Jardin_Profiles)
JARDIN_IMPORT_QML_MODULE(Jardin_Audience)
JARDIN_IMPORT_QML_MODULE(Jardin_Accounts)
JARDIN_IMPORT_QML_MODULE(Jardin_Matches)
JARDIN_IMPORT_QML_MODULE(Jardin_Authoring)
JARDIN_IMPORT_QML_MODULE(Jardin_Messaging)
JARDIN_IMPORT_QML_MODULE(Jardin_Management)
