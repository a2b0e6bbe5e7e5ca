import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The bell of the top bar with its red dot (`redCircle` of TopNotificacions).
ToolButton {
    id: root

    property alias redCircle: dot.model

    objectName: "bellButton"
    Accessible.name: "Novedades"
    contentItem: Label {
        text: "notifications"
        font.family: "Material Icons"
        font.pixelSize: 24
        color: root.Material.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    AlertDot {
        id: dot
        objectName: "bellRedDot"
        x: root.width / 2 + 3
        y: root.height / 2 - 11
    }
}
