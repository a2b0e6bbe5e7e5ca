import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR

// A row of the side menu: icon (`glyph`), label and, when `alert` is given, its red mark.
ItemDelegate {
    id: root

    property string glyph
    property string label
    property bool current: false
    property JR.ViewObject alert

    Layout.fillWidth: true
    height: 52
    leftPadding: 16
    rightPadding: 16

    background: Rectangle {
        radius: 26
        color: root.current ? "#DDEFE6" : root.down ? "#EEF3F0" : "transparent"
    }

    contentItem: RowLayout {
        spacing: 16
        Label {
            text: root.glyph
            font.family: "Material Icons"
            font.pixelSize: 24
            color: root.current ? "#2E7D5B" : "#49544F"
        }
        Label {
            Layout.fillWidth: true
            text: root.label
            font.pixelSize: 15
            font.weight: root.current ? Font.Medium : Font.Normal
            color: root.current ? "#1F3B2F" : "#1F2A25"
        }
        AlertDot {
            objectName: root.objectName + "Alert"
            model: root.alert
        }
    }
}
