import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// A destination of the bottom navigation: icon, label and, when `alert` is given, its red mark.
ItemDelegate {
    id: tab

    property string glyph
    property string label
    property bool current: false
    property JR.ViewObject alert

    Accessible.name: label
    Layout.fillWidth: true
    Layout.fillHeight: true
    padding: 0
    background: Item {}
    contentItem: ColumnLayout {
        spacing: 4
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            width: 56
            height: 30
            radius: 15
            color: tab.current ? Theme.navigationSelected : Theme.none
            Icon {
                anchors.centerIn: parent
                text: tab.glyph
                color: tab.current ? Theme.textStrong : Theme.iconInactive
            }
            AlertDot {
                objectName: tab.objectName + "Alert"
                model: tab.alert
                x: parent.width / 2 + 6
                y: 2
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 10
            text: tab.label
            font.pixelSize: Theme.captionSize
            font.weight: tab.current ? Font.Medium : Font.Normal
            color: tab.current ? Theme.textStrong : Theme.iconInactive
        }
    }
}
