import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime
import Jardin.Ui

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 360
    height: 640
    visible: true
    title: "Jardín"
    font.family: "Roboto"
    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent

    // The on-screen log console, over the scene; switched on by "--log-console" or the setting.
    property bool showLogConsole: false

    Loader {
        id: sceneLoader
        objectName: "sceneLoader"
        anchors.fill: parent
        source: SceneLoader.sceneUrl
    }

    // Loaded by URL: a component declared here would load the console's QML before the first frame.
    Loader {
        objectName: "logConsoleLoader"
        anchors.fill: parent
        z: 1
        source: window.showLogConsole ? "qrc:/qt/qml/Jardin/Ui/ZzzLogView.qml" : ""
    }
}
