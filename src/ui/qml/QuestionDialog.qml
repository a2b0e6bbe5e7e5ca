import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// A question over the whole screen, shown while its text label is active: the text, a way back
// and the action it asks about. The component that shows the label hears the answer.
Rectangle {
    id: root

    required property JR.TextLabel question
    property string confirmText: "Salir"
    property string cancelText: "Cancelar"
    signal confirmed
    signal cancelled

    anchors.fill: parent
    visible: question.active
    color: Theme.scrim
    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width - 48
        height: column.implicitHeight + 32
        radius: 16
        color: Theme.surface
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Label {
                textFormat: Text.PlainText
                objectName: root.objectName + "Text"
                Layout.fillWidth: true
                text: root.question.text
                wrapMode: Text.WordWrap
                color: Theme.textBody
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    objectName: root.objectName + "Cancel"
                    Accessible.name: root.cancelText
                    flat: true
                    text: root.cancelText
                    implicitHeight: Theme.touchTarget
                    onClicked: root.cancelled()
                }
                Button {
                    objectName: root.objectName + "Confirm"
                    Accessible.name: root.confirmText
                    text: root.confirmText
                    implicitHeight: Theme.touchTarget
                    onClicked: root.confirmed()
                }
            }
        }
    }
}
