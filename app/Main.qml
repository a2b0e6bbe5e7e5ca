import QtQuick
import QtQuick.Controls
import Jardin.Runtime

ApplicationWindow {
    id: window
    width: 360
    height: 640
    visible: true
    title: "Jardín"

    Loader {
        anchors.fill: parent
        source: SceneLoader.sceneUrl
    }
}
