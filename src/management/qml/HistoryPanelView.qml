import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Wall
import Jardin.Calendar
import Jardin.Messaging
import Jardin.Management

// The staff member's history: what they sent, as tabs (posts, events, conversations), each with
// its details sheet; posts and events with their delete control, conversations with the threads
// of their receiving users (opened in `conversationMessagesPanel`).
Item {
    id: root

    readonly property PanelObject panelObject: panel
    property alias panelID: panel.panelID
    readonly property TeacherPostManager postHistory: postManager
    readonly property TeacherCalendarManager eventHistory: eventManager
    readonly property TechaerMessageManager messageHistory: messageManager
    // The message history's lists: the conversations sent, and one entry per family (its Id the
    // parent's user id), which the student list and the child's data look into.
    readonly property HistoryList messageList: conversationList
    readonly property HistoryList familyConversationList: familyList
    // The thread a receiving user opens; bound by the frame.
    property ConversationMessagesPanel conversationMessagesPanel

    visible: panelRoot.active

    JR.ViewObject { id: panelRoot; active: false }
    PanelObject { id: panel; viewObject: panelRoot }

    // Posts.
    JR.ViewObject { id: postRoot; active: panelRoot.active && tabs.currentIndex === 0 }
    JR.Container { id: postEntries }
    JR.Container { id: postPreview }
    JR.TextLabel { id: postDetailsText }
    JR.TextLabel { id: postReceiversText }
    InfoPanel { id: postDetails; content: postDetailsText }
    InfoPanel { id: postReceivers; content: postReceiversText }
    HistoryList { id: postList }
    JR.ViewObject { id: postDeleteRoot }
    JR.ViewObject { id: postConfirm; active: false }
    JR.ViewObject { id: postFeedback; active: false }
    JR.Button { id: postConfirmButton }
    DeleteManagementElementManager {
        id: postDeleter
        viewObject: postDeleteRoot
        confirmDeletePanel: postConfirm
        elementDeletedFeedbackPanel: postFeedback
        confirmDeleteBtn: postConfirmButton
        deleteService: "deletePost"
        paramsToReplaceKey: "POSTID"
    }
    PostObject {
        id: postTemplate
        tileSize: Qt.size(Math.max(1, root.width - 72), Math.max(1, (root.width - 72) * 0.75))
        nullProfilePicture: "qrc:/qt/qml/Jardin/Wall/qml/placeholder-picture.svg"
    }
    TeacherPostManager {
        id: postManager
        viewObject: postRoot
        historyList: postList
        listElementParent: postEntries
        postInfoPanel: postDetails
        receiversInfoPanel: postReceivers
        postObjetctPrefab: postTemplate
        postParent: postPreview
        deleteManagementElement: postDeleter
        onHistoryBuilt: postTab.loaded = true
    }

    // Events.
    JR.ViewObject { id: eventRoot; active: panelRoot.active && tabs.currentIndex === 1 }
    JR.Container { id: eventEntries }
    JR.Container { id: eventPreview }
    JR.TextLabel { id: eventDetailsText }
    JR.TextLabel { id: eventReceiversText }
    InfoPanel { id: eventDetails; content: eventDetailsText }
    InfoPanel { id: eventReceivers; content: eventReceiversText }
    HistoryList { id: eventList }
    JR.ViewObject { id: eventDeleteRoot }
    JR.ViewObject { id: eventConfirm; active: false }
    JR.ViewObject { id: eventFeedback; active: false }
    JR.Button { id: eventConfirmButton }
    DeleteManagementElementManager {
        id: eventDeleter
        viewObject: eventDeleteRoot
        confirmDeletePanel: eventConfirm
        elementDeletedFeedbackPanel: eventFeedback
        confirmDeleteBtn: eventConfirmButton
        deleteService: "deleteEvent"
        paramsToReplaceKey: "EVENTID"
    }
    TeacherCalendarManager {
        id: eventManager
        viewObject: eventRoot
        historyList: eventList
        listElementParent: eventEntries
        eventInfoPanel: eventDetails
        receiversInfoPanel: eventReceivers
        calendarObjectParent: eventPreview
        deleteManagementElement: eventDeleter
        onHistoryBuilt: eventTab.loaded = true
    }

    // Conversations. The lists are built when the frame is created, whichever tab is shown, so
    // the student list finds them.
    JR.ViewObject { id: familyListRoot; active: panelRoot.active && tabs.currentIndex === 2 && messageTab.showingFamilies }
    JR.Container { id: conversationEntries }
    JR.Container { id: familyEntries }
    JR.Container { id: receivingUsers }
    JR.TextLabel { id: messageDetailsText }
    JR.TextLabel { id: messageReceiversText }
    InfoPanel { id: messageDetails; content: messageDetailsText }
    InfoPanel { id: messageReceivers; content: messageReceiversText }
    HistoryList { id: conversationList }
    RedCircle { id: conversationsUnread; active: false }
    HistoryList { id: familyList; viewObject: familyListRoot }
    // The families' entries carry a receiver component: with their list shown, a conversation's
    // users open their threads through it.
    HistoryListElementPrefab {
        id: familyEntryTemplate
        MessageUserReceiverObject {}
    }
    TechaerMessageManager {
        id: messageManager
        historyList: conversationList
        defaultList: familyList
        listElementParent: conversationEntries
        listDefaultElementParent: familyEntries
        listElementPrefabVariant: familyEntryTemplate
        messageInfoPanel: messageDetails
        receiversInfoPanel: messageReceivers
        userReceiverParent: receivingUsers
        conversationMessagesPanel: root.conversationMessagesPanel
        onHistoryBuilt: messageTab.loaded = true
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            objectName: "historyTabs"
            Layout.fillWidth: true
            Material.accent: Theme.primary
            TabButton {
                objectName: "historyTab_posts"
                Accessible.name: "Publicaciones enviadas"
                text: "Publicaciones"
                height: Theme.touchTarget
                font.capitalization: Font.MixedCase
            }
            TabButton {
                objectName: "historyTab_events"
                Accessible.name: "Eventos creados"
                text: "Eventos"
                height: Theme.touchTarget
                font.capitalization: Font.MixedCase
            }
            TabButton {
                objectName: "historyTab_conversations"
                Accessible.name: "Conversaciones enviadas y con las familias"
                text: "Mensajes"
                height: Theme.touchTarget
                font.capitalization: Font.MixedCase
                AlertDot {
                    objectName: "historyTab_conversationsAlert"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 8
                    model: conversationsUnread
                }
            }
            // Showing the conversations again brings their marks up to date.
            onCurrentIndexChanged: if (currentIndex === 2 && messageTab.loaded)
                                       messageManager.GenerateMessageHistory(false)
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            HistoryTab {
                id: postTab
                objectName: "postHistory"
                history: postManager
                kindName: "publicación"
                emptyText: "Aún no has enviado publicaciones."
                confirmText: "¿Quieres eliminar esta publicación? Las familias ya no la verán."
                doneText: "Publicación eliminada"
                entries: postEntries
                preview: postPreview
                detailsText: postDetailsText
                receiversText: postReceiversText
                deleter: postDeleter
                confirmPanel: postConfirm
                feedbackPanel: postFeedback
                confirmButton: postConfirmButton
                previewDelegate: Component {
                    PostCard {
                        post: parent ? parent.previewObject : null
                        width: parent ? parent.width : 0
                    }
                }
            }
            HistoryTab {
                id: eventTab
                objectName: "eventHistory"
                history: eventManager
                kindName: "evento"
                emptyText: "Aún no has creado eventos."
                confirmText: "¿Quieres eliminar este evento? Las familias ya no lo verán en su calendario."
                doneText: "Evento eliminado"
                entries: eventEntries
                preview: eventPreview
                detailsText: eventDetailsText
                receiversText: eventReceiversText
                deleter: eventDeleter
                confirmPanel: eventConfirm
                feedbackPanel: eventFeedback
                confirmButton: eventConfirmButton
                previewDelegate: Component {
                    CalendarEventView {
                        row: parent.previewObject
                        width: parent ? parent.width : 0
                    }
                }
            }
            MessageHistoryTab {
                id: messageTab
                objectName: "messageHistory"
                history: messageManager
                entries: conversationEntries
                defaultEntries: familyEntries
                users: receivingUsers
                detailsText: messageDetailsText
                receiversText: messageReceiversText
            }
        }
    }
}
