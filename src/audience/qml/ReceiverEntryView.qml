import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Audience
import Jardin.Ui

// One receiver entry: a tap highlights it for the next move between the lists.
AbstractButton {
    id: root

    required property ReceiverObject entry
    required property int index
    property string listName

    objectName: listName + "Receiver_" + index
    visible: entry.active
    height: visible ? Theme.touchTarget : 0
    onClicked: entry.OnReceiverClicked()
    Accessible.role: Accessible.CheckBox
    Accessible.name: entry.receiverNameTMP.text
    Accessible.checked: entry.IsSelected

    Component.onCompleted: {
        entry.textColorIfSelected = Theme.textOnPrimary
        entry.textColorIfNotSelected = Theme.textBody
    }

    background: Rectangle {
        color: root.entry.selectedBG.active ? Theme.primary
                                            : (root.pressed ? Theme.surfacePressed : Theme.surface)

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.dividerSoft
        }
    }

    contentItem: Row {
        spacing: 12
        leftPadding: 16
        rightPadding: 16

        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            // A group or a single person.
            text: root.entry.kind === "group" ? "\ue7ef" : "\ue7fd"
            font.family: Theme.iconFont
            font.pixelSize: 20
            color: root.entry.receiverNameTMP.color
        }
        Label {
            textFormat: Text.PlainText
            objectName: "receiverName"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 68
            elide: Text.ElideRight
            text: root.entry.receiverNameTMP.text
            color: root.entry.receiverNameTMP.color
        }
    }
}
