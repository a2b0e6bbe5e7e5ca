import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Messaging

// The family's conversations: the most recent one on top, the others below, unread ones tinted.
// A tap opens the thread panel given in conversationMessagesPanel.
Item {
    id: root

    readonly property MessagesManager panelObject: manager
    property alias panelID: manager.panelID
    property alias conversationsToLoadPerPage: manager.conversationsToLoadPerPage
    property alias conversationMessagesPanel: manager.conversationMessagesPanel
    // The thread's composer and its backdrop, hidden with this panel.
    property alias messageInput: messageInputModel
    property alias backgroundMessage: backgroundMessageModel
    // Items placed above the tabs (a title given by the frame).
    default property alias headerItems: headerSlot.data

    visible: panelRoot.active

    JR.ViewObject { id: panelRoot; active: false }
    JR.ViewObject { id: messageInputModel; active: false }
    JR.ViewObject { id: backgroundMessageModel; active: false }
    JR.ViewObject { id: loadingModel; active: false }
    JR.Container { id: entriesModel }
    JR.Picture { id: conversationImageModel; picture: "read" }
    // The switch starts in its "N" state, which shows its history view and makes its notice
    // button the one not to press: the conversations are that view and their tab that button.
    // "C" shows the notices and holds their tab.
    JR.Button { id: conversationsTab; onClicked: tabs.PressConversationOrNotice("N") }
    JR.Button { id: noticesTab; onClicked: tabs.PressConversationOrNotice("C") }
    JR.ViewObject { id: noticesView; active: false }
    JR.ViewObject { id: conversationsView; active: true }

    PreviewMessage { id: entryTemplate; notSeenMessageSprite: "unread" }

    MessagesManager {
        id: manager
        viewObject: panelRoot
        previewMessagePrefab: entryTemplate
        previewMessagesParent: entriesModel
        conversationImage: conversationImageModel
        messageInput: messageInputModel
        backgroundMessage: backgroundMessageModel
        loadingIcon: loadingModel
    }
    ChangeMessageFilter {
        id: tabs
        viewObject: panelRoot
        buttonConversation: noticesTab
        buttonNotice: conversationsTab
        defaultGameobject: noticesView
        historyGameobject: conversationsView
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Column {
            id: headerSlot
            Layout.fillWidth: true
        }

        TabBar {
            objectName: "messagesTabs"
            Layout.fillWidth: true
            currentIndex: conversationsView.active ? 0 : 1
            TabButton {
                objectName: "conversationsTab"
                Accessible.name: "Conversaciones"
                text: "Conversaciones"
                height: Theme.touchTarget
                onClicked: conversationsTab.click()
            }
            TabButton {
                objectName: "noticesTab"
                Accessible.name: "Avisos"
                text: "Avisos"
                height: Theme.touchTarget
                onClicked: noticesTab.click()
            }
        }

        ListView {
            id: list
            objectName: "conversationList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: conversationsView.active
            clip: true
            topMargin: 12
            bottomMargin: 12
            spacing: 8
            model: entriesModel.model
            ScrollBar.vertical: ScrollBar {}
            onDragEnded: manager.loadState.pullReleased(-verticalOvershoot)

            header: Item {
                width: list.width
                height: manager.firstConversation ? 88 + 28 : 0
                visible: manager.firstConversation !== null
                ConversationRow {
                    objectName: "firstConversation"
                    x: 12
                    width: parent.width - 24
                    featured: true
                    entry: manager.firstConversation
                    unread: conversationImageModel.picture === entryTemplate.notSeenMessageSprite
                    onClicked: manager.OnNewMessageClicked()
                }
                Label {
                    textFormat: Text.PlainText
                    x: 16
                    y: 88 + 6
                    visible: entriesModel.count > 1
                    text: "Otras conversaciones"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.textSecondary
                }
            }

            delegate: Item {
                id: slot
                required property PreviewMessage object
                width: ListView.view.width
                height: shown ? 76 : 0
                readonly property bool shown: object && object.viewObject.active
                visible: shown
                ConversationRow {
                    x: 12
                    width: parent.width - 24
                    visible: slot.shown
                    entry: slot.object
                    onPressed: entry.OnPointerDown()
                    onCanceled: entry.OnPointerExit()
                    onReleased: entry.OnPointerExit()
                    onClicked: entry.OnConversationClick()
                }
            }
        }

        // Notices of the kindergarten reach the family through the wall and the news bell.
        ColumnLayout {
            objectName: "noticesView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: noticesView.active
            spacing: 12
            Item { Layout.fillHeight: true }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "campaign"
                font.family: Theme.iconFont
                font.pixelSize: 48
                color: Theme.primary
            }
            Label {
                textFormat: Text.PlainText
                objectName: "noticesText"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Los avisos del jardín llegan al muro y a Novedades (la campana de arriba)."
                color: Theme.textSecondary
            }
            Item { Layout.fillHeight: true }
        }
    }

    LoadStateView {
        name: "conversations"
        load: manager.loadState
        anchors.centerIn: parent
        width: parent.width
        visible: shown && conversationsView.active
    }
}
