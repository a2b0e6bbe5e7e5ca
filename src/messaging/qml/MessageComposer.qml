import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Authoring
import Jardin.Messaging

// The input line of a thread: the attached file above it, attach and send buttons beside it.
Rectangle {
    id: root
    property alias sender: send
    property alias attachment: files
    property ConversationMessagesPanel thread

    color: Theme.surface
    implicitHeight: column.implicitHeight + 16

    JR.TextInput { id: inputModel }
    JR.ViewObject { id: areaRoot }
    JR.ViewObject { id: popUpModel; active: false }
    JR.Container { id: chipsModel }
    JR.Button { id: attachModel }
    readonly property JR.ViewObject popUp: popUpModel

    AttachFileInPostManagement {
        id: mode
        viewObject: areaRoot
        attachType: AttachFileInPostManagement.MESSAGE
        openFileDialogButton: attachModel
    }
    MobileAttachFile {
        id: files
        viewObject: areaRoot
        videoAllowed: true
        fileObjectsParent: chipsModel
        selectfileTypePopUp: popUpModel
    }
    SendMessageButton {
        id: send
        messageInputField: inputModel
        messagesPanel: root.thread
        mobileAttachManager: files
    }

    Rectangle { width: parent.width; height: 1; color: Theme.divider }

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 8

        AttachmentChips {
            objectName: "composerAttachments"
            Layout.fillWidth: true
            Layout.leftMargin: 4
            model: chipsModel
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            ToolButton {
                objectName: "attachButton"
                Accessible.name: "Adjuntar archivo"
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                Layout.alignment: Qt.AlignBottom
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: "attach_file"
                    font.family: Theme.iconFont
                    font.pixelSize: Theme.iconSize
                    color: Theme.iconMuted
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: attachModel.click()
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(field.implicitHeight, 120)
                Layout.minimumHeight: Theme.touchTarget
                radius: 24
                color: Theme.composerField
                Flickable {
                    id: scroller
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    contentHeight: field.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    TextArea.flickable: TextArea {
                        id: field
                        objectName: "messageInput"
                        Accessible.name: "Escribe un mensaje"
                        placeholderText: "Escribe un mensaje"
                        wrapMode: TextEdit.Wrap
                        background: null
                        topPadding: 12
                        bottomPadding: 12
                        leftPadding: 4
                        rightPadding: 4
                        font.pixelSize: 15
                        text: inputModel.text
                        onTextChanged: if (text !== inputModel.text) { inputModel.text = text; send.CheckLine() }
                    }
                }
            }
            RoundButton {
                id: sendButton
                objectName: "sendButton"
                Accessible.name: "Enviar mensaje"
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                Layout.alignment: Qt.AlignBottom
                enabled: inputModel.text.length > 0 || files.hasLoadedFile
                background: Rectangle {
                    radius: width / 2
                    color: !sendButton.enabled ? Theme.primaryDisabled
                         : sendButton.down ? Theme.conversationUnreadPressed : Theme.primary
                }
                contentItem: Item {
                    Label {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: send.sending === 0
                        text: "send"
                        font.family: Theme.iconFont
                        font.pixelSize: 22
                        color: Theme.textOnPrimary
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: send.sending > 0
                        running: visible
                        width: 28
                        height: 28
                        Material.accent: Theme.textOnPrimary
                    }
                }
                onClicked: send.OnSendMessageClicked()
            }
        }
    }
}
