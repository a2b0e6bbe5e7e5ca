import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 360
    height: 640
    visible: true
    title: "Jardín"
    font.family: "Roboto"
    Material.theme: Material.Light
    Material.primary: "#2E7D5B"
    Material.accent: "#F9A825"

    Loader {
        id: sceneLoader
        objectName: "sceneLoader"
        anchors.fill: parent
        source: SceneLoader.sceneUrl
    }
}
