import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Ui

// Shown after the last post when the backend has no older ones.
Item {
    id: root
    property bool shown: false

    objectName: "endOfWallCard"
    visible: shown
    implicitHeight: shown ? card.implicitHeight : 0
    height: implicitHeight

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
        implicitHeight: content.implicitHeight + 32
        radius: 16
        color: Theme.primaryWash

        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 4
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "done_all"
                font.family: Theme.iconFont
                font.pixelSize: 32
                color: Material.primary
            }
            Label {
                textFormat: Text.PlainText
                objectName: "endOfWallText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "No hay más publicaciones"
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
        }
    }
}
