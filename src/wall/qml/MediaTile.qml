import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Ui
import Jardin.Wall

// One medium of a post card: its preview, an open control and the tap that opens the viewer.
Item {
    id: root
    property PostMultimediaObject tile

    visible: tile !== null && tile.viewObject.active

    // The tile keeps its pictures while a view draws it.
    onTileChanged: if (root.tile) root.tile.drawnBy(root)
    Component.onCompleted: if (root.tile) root.tile.drawnBy(root)

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.surfaceMuted
    }

    Image {
        objectName: "mediaThumbnail"
        anchors.centerIn: parent
        width: root.tile ? root.tile.imageThumbnail.width : 0
        height: root.tile ? root.tile.imageThumbnail.height : 0
        visible: root.tile !== null && root.tile.imageThumbnail.active
        source: root.tile ? root.tile.imageThumbnail.picture : ""
        sourceSize: Qt.size(Math.max(1, width), Math.max(1, height))
        asynchronous: true
        // The store holds the decoded picture while the tile does; no second copy in the view.
        cache: false
        fillMode: Image.PreserveAspectFit
    }

    // A document: no preview; a tap opens it with the device's application.
    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.tile !== null && !root.tile.expandImageBtn.active
                 && !root.tile.expandVideoBtn.active
        text: "description"
        font.family: Theme.iconFont
        font.pixelSize: 56
        color: Theme.iconPlaceholder
    }

    LoadingIconView {
        anchors.centerIn: parent
        width: 40
        height: 40
        active: root.tile !== null && root.tile.loadingIcon.active
    }

    MouseArea {
        objectName: "mediaTile"
        Accessible.role: Accessible.Button
        Accessible.name: root.tile && root.tile.isDocument ? "Abrir documento" : "Abrir en el visor"
        anchors.fill: parent
        onClicked: root.tile.OnPointerClick()
    }

    RoundButton {
        objectName: "expandVideoButton"
        Accessible.name: "Reproducir video"
        anchors.centerIn: parent
        width: 64
        height: 64
        visible: root.tile !== null && root.tile.expandVideoBtn.active
        text: "\ue037" // play_arrow
        font.family: Theme.iconFont
        font.pixelSize: 36
        Material.background: Theme.scrimStrong
        Material.foreground: Theme.textOnPrimary
        onClicked: root.tile.expandVideoBtn.click()
    }
    RoundButton {
        objectName: "expandImageButton"
        Accessible.name: "Ampliar foto"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        width: 48
        height: 48
        visible: root.tile !== null && root.tile.expandImageBtn.active
        text: "\ue56b" // zoom_out_map
        font.family: Theme.iconFont
        font.pixelSize: 22
        Material.background: Theme.glassLight
        onClicked: root.tile.expandImageBtn.click()
    }
}
