import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui

// A full-screen panel that the navigation shows through `panelObject`, telling what will be there.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    property alias panelID: panel.panelID
    property alias active: panelRoot.active
    property string icon
    property string title
    property string hint

    visible: panelRoot.active

    JR.ViewObject { id: panelRoot; active: false }
    PanelObject { id: panel; viewObject: panelRoot }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 96
            height: 96
            radius: 48
            color: Theme.primarySoft
            Icon {
                anchors.centerIn: parent
                text: root.icon
                font.pixelSize: Theme.iconSizeLarge
                color: Theme.primary
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: root.objectName + "Title"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.hint
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
        }
    }
}
