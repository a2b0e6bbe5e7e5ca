import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Ui

// The bell of the top bar with its red dot (`redCircle` of TopNotificacions).
ToolButton {
    id: root

    property alias redCircle: dot.model

    objectName: "bellButton"
    Accessible.name: "Novedades"
    contentItem: Icon {
        text: "notifications"
        color: root.Material.foreground
    }

    AlertDot {
        id: dot
        objectName: "bellRedDot"
        x: root.width / 2 + 3
        y: root.height / 2 - 11
    }
}
