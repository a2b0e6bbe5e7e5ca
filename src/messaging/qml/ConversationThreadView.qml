import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Authoring
import Jardin.Messaging

// An open conversation as a chat: the newest message at the bottom, the composer under it, the
// deletion confirmation and the choose-type pop-up over it. It also holds the scene's shared
// tools (the deletion panel and the attachment area), which the scene's SystemManagers points at.
Item {
    id: root

    readonly property ConversationMessagesPanel panelObject: thread
    property alias panelID: thread.panelID
    // Shown with the thread; the list panel hides them when it goes.
    property JR.ViewObject messageInput
    property JR.ViewObject backgroundMessage
    readonly property MessageComposer composer: composerView
    // The scene's shared tools live here; the scene's SystemManagers points at them.
    readonly property DeleteMessage deletionPanel: deletePanel
    readonly property var attachmentArea: composerView.attachment
    // The header and the back button's name.
    property string title: "Conversación con el jardín"
    property string backName: "Volver a las conversaciones"

    visible: threadRoot.active

    JR.ViewObject { id: threadRoot; active: false }
    JR.ViewObject { id: loadingModel; active: false }
    JR.Container { id: messagesModel }
    JR.ViewObject { id: deleteRoot; active: false }

    ConversationMessagesPanel {
        id: thread
        viewObject: threadRoot
        messagesParent: messagesModel
        loadingIcon: loadingModel
    }
    DeleteMessage { id: deletePanel; viewObject: deleteRoot }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
        visible: !root.backgroundMessage || root.backgroundMessage.active
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            color: Theme.surface
            RowLayout {
                anchors.fill: parent
                spacing: 4
                ToolButton {
                    objectName: "closeConversation"
                    Accessible.name: root.backName
                    implicitWidth: Theme.touchTarget
                    implicitHeight: Theme.touchTarget
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: "arrow_back"
                        font.family: Theme.iconFont
                        font.pixelSize: Theme.iconSize
                        color: Theme.iconMenu
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: thread.CloseConversation()
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.title
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    color: Theme.textStrong
                    elide: Text.ElideRight
                }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
        }

        // The answer comes newest first; the list grows upwards from the bottom, so the newest
        // message is the one in view when the thread opens.
        ListView {
            id: list
            objectName: "messageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            verticalLayoutDirection: ListView.BottomToTop
            topMargin: 8
            bottomMargin: 8
            cacheBuffer: 600
            model: messagesModel.model
            ScrollBar.vertical: ScrollBar {}
            // The composer and the keyboard change the list's height; until the user scrolls,
            // the newest message stays in view.
            property bool followNewest: true
            onCountChanged: {
                if (count === 0)
                    followNewest = true
                else if (followNewest)
                    Qt.callLater(positionViewAtBeginning)
            }
            onMovementStarted: followNewest = false
            onHeightChanged: if (followNewest) positionViewAtBeginning()
            delegate: MessageBubble {
                required property MessagePrefab object
                width: ListView.view.width
                message: object
                expandedTextHeight: Math.max(160, ListView.view.height * 0.7)
            }

            LoadingIconView {
                objectName: "threadLoading"
                anchors.centerIn: parent
                width: 56
                height: 56
                active: loadingModel.active
            }
        }

        MessageComposer {
            id: composerView
            objectName: "messageComposer"
            Layout.fillWidth: true
            thread: thread
            visible: !root.messageInput || root.messageInput.active
        }
    }

    SelectFileTypePopUp {
        objectName: "fileTypePopUp"
        anchors.fill: parent
        model: composerView.popUp
    }

    // The deletion confirmation.
    Item {
        objectName: "deleteMessagePanel"
        anchors.fill: parent
        visible: deleteRoot.active
        Rectangle {
            anchors.fill: parent
            color: Theme.scrim
            MouseArea {
                objectName: "deleteMessageScrim"
                Accessible.name: "Cancelar"
                anchors.fill: parent
                onClicked: deletePanel.Cancel()
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width - 48
            height: dialogColumn.implicitHeight + 40
            radius: 16
            color: Theme.surface
            ColumnLayout {
                id: dialogColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 12
                Label {
                    textFormat: Text.PlainText
                    text: "¿Eliminar el mensaje?"
                    font.pixelSize: 18
                    font.weight: Font.Medium
                    color: Theme.textStrong
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: "Se mostrará como «Mensaje Eliminado» en la conversación."
                    color: Theme.textSecondary
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    Button {
                        objectName: "cancelDeleteMessage"
                        Accessible.name: "Cancelar"
                        text: "Cancelar"
                        flat: true
                        implicitHeight: Theme.touchTarget
                        onClicked: deletePanel.Cancel()
                    }
                    Button {
                        id: confirm
                        objectName: "confirmDeleteMessage"
                        Accessible.name: "Eliminar"
                        text: "Eliminar"
                        implicitHeight: Theme.touchTarget
                        leftPadding: 20
                        rightPadding: 20
                        background: Rectangle {
                            radius: 8
                            color: confirm.down ? Qt.darker(Theme.error, 1.2) : Theme.error
                        }
                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: confirm.text
                            font.weight: Font.Medium
                            color: Theme.textOnPrimary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: deletePanel.Delete()
                    }
                }
            }
        }
    }
}
