import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Ui
import Jardin.Messaging

// One message as a chat bubble: own ones on the right with a delete control, others on the left
// with the sender's name; the attachment as a chip inside.
Item {
    id: root
    property MessagePrefab message
    // The most an expanded text takes of the thread; a longer one scrolls within it.
    property real expandedTextHeight: 360
    readonly property bool own: message && message.deleteButton !== undefined
    readonly property var file: message ? message.AttachedFileBtn : null
    readonly property bool hasFile: file && file.viewObject.active

    objectName: "message_" + (message ? message.GetID : 0)
    implicitHeight: bubble.height + 8

    Rectangle {
        id: bubble
        anchors.right: root.own ? parent.right : undefined
        anchors.left: root.own ? undefined : parent.left
        anchors.rightMargin: 12
        anchors.leftMargin: 12
        y: 4
        width: Math.min(root.width * 0.8, Math.max(column.implicitWidth, 120) + 24)
        height: column.implicitHeight + 16
        radius: 16
        color: root.own ? Theme.bubbleOwn : Theme.bubbleOther
        border.width: root.own ? 0 : 1
        border.color: Theme.cardBorder

        ColumnLayout {
            id: column
            x: 12
            y: 8
            width: bubble.width - 24
            spacing: 4

            Label {
                textFormat: Text.PlainText
                visible: !root.own
                objectName: root.objectName + "_sender"
                Layout.fillWidth: true
                text: root.own || !root.message ? "" : root.message.senderName.text
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Theme.primary
            }
            LongTextView {
                Layout.fillWidth: true
                name: root.objectName + "_text"
                clipped: root.message ? root.message.messageText : null
                maximumTextWidth: root.width * 0.8 - 24
                maximumExpandedHeight: root.expandedTextHeight
                italic: root.message !== null && root.message.deletedLook
                color: root.message && root.message.deletedLook ? root.message.messageTMP.color
                                                               : Theme.textBody
            }
            ItemDelegate {
                id: chip
                objectName: root.objectName + "_file"
                Accessible.name: root.hasFile ? root.file.buttonText.text : ""
                visible: root.hasFile
                Layout.fillWidth: true
                implicitHeight: Theme.touchTarget
                background: Rectangle {
                    radius: 10
                    color: root.own ? Theme.bubbleChip : Theme.bubbleChipOther
                }
                contentItem: RowLayout {
                    spacing: 8
                    Label {
                        textFormat: Text.PlainText
                        visible: !root.hasFile || !root.file.openingDocument
                        text: !root.hasFile ? ""
                              : root.file.isPicture ? "image"
                              : root.file.isVideo ? "movie"
                              : "description"
                        font.family: Theme.iconFont
                        font.pixelSize: Theme.iconSize
                        color: Theme.primary
                    }
                    BusyIndicator {
                        objectName: root.objectName + "_fileOpening"
                        visible: root.hasFile && root.file.openingDocument
                        running: visible
                        implicitWidth: Theme.iconSize
                        implicitHeight: Theme.iconSize
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.hasFile ? root.file.buttonText.text : ""
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.textStrong
                        elide: Text.ElideRight
                    }
                }
                onClicked: root.file.OnButtonClicked()
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.message ? root.message.messageDateTMP.text : ""
                    font.pixelSize: 11
                    color: Theme.textHint
                    horizontalAlignment: root.own ? Text.AlignLeft : Text.AlignRight
                }
                BusyIndicator {
                    visible: root.own && root.message && root.message.deleting
                    running: visible
                    implicitWidth: 24
                    implicitHeight: 24
                }
                ToolButton {
                    objectName: root.objectName + "_delete"
                    Accessible.name: "Eliminar mensaje"
                    visible: root.own && root.message && root.message.deleteButton.active
                             && !root.message.deleting
                    implicitWidth: Theme.touchTarget
                    implicitHeight: Theme.touchTarget
                    Layout.topMargin: -12
                    Layout.bottomMargin: -12
                    Layout.rightMargin: -12
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: "delete_outline"
                        font.family: Theme.iconFont
                        font.pixelSize: 20
                        color: Theme.iconMuted
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: root.message.deleteButton.click()
                }
            }
        }
    }
}
