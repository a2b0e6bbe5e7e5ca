import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Jardin.Session
import Jardin.Ui
import Jardin.Viewer

// The video scene: one video full screen with the platform's player, started a few seconds after
// the scene appears, and a back control to the family scene.
Item {
    id: scene
    objectName: "videoScene"

    Rectangle {
        anchors.fill: parent
        color: Theme.viewerBackground
    }

    SystemManagers {}
    VideoSceneManager { id: manager }
    VideoPlayer {
        id: starter
        player: player
    }

    VideoOutput {
        id: output
        objectName: "videoSceneOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }
    MediaPlayer {
        id: player
        objectName: "videoScenePlayer"
        source: manager.videoURL
        videoOutput: output
        audioOutput: AudioOutput {}
    }

    Label {
        textFormat: Text.PlainText
        objectName: "videoSceneNotice"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: starter.waiting || starter.failed
        text: starter.failed ? "No se pudo reproducir el video." : "El video comenzará en unos segundos…"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.textOnPrimary
        font.pixelSize: 16
    }

    SafeAreaItem {
        RoundButton {
            objectName: "videoSceneBackButton"
            Accessible.name: "Volver"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 12
            width: Theme.touchTarget
            height: Theme.touchTarget
            text: "\ue5c4" // arrow_back
            font.family: Theme.iconFont
            font.pixelSize: 26
            Material.background: Theme.scrimLight
            Material.foreground: Theme.textOnPrimary
            onClicked: manager.LoadMainScene()
        }
    }
}
