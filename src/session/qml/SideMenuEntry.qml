import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// A row of the side menu: icon (`glyph`), label and, when `alert` is given, its red mark.
ItemDelegate {
    id: root

    property string glyph
    property string label
    property bool current: false
    property JR.ViewObject alert

    Accessible.name: label
    Layout.fillWidth: true
    height: 52
    leftPadding: 16
    rightPadding: 16

    background: Rectangle {
        radius: 26
        color: root.current ? Theme.primarySoft : root.down ? Theme.surfacePressed : Theme.none
    }

    contentItem: RowLayout {
        spacing: 16
        Icon {
            text: root.glyph
            color: root.current ? Theme.primary : Theme.iconMenu
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.label
            font.pixelSize: 15
            font.weight: root.current ? Font.Medium : Font.Normal
            color: root.current ? Theme.textStrong : Theme.textBody
        }
        AlertDot {
            objectName: root.objectName + "Alert"
            model: root.alert
        }
    }
}
