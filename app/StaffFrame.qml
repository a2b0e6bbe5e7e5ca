import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Jardin.Session
import Jardin.Accounts
import Jardin.Ui
import Jardin.Management
import Jardin.Audience
import Jardin.Authoring
import Jardin.Messaging
import Jardin.Profiles
import Jardin.Viewer

// The staff frame: the top bar, one place per panel and the bottom navigation between authoring
// ("Publicación", "Evento", "Conversación") and management ("Historial", "Cursos"); administrators
// also open accounts ("Nueva cuenta").
Item {
    id: frame

    required property TeacherTopBarManager topBar

    readonly property string activePanel: navigation.activePanelID
    // The receivers sheet over the panels; the three authoring forms share its chosen receivers.
    property bool receiversOpen: false
    // The scene's attachment area for the file-type pop-up: the open thread's composer while a
    // thread is shown, otherwise the conversation form's; each keeps its own picked file.
    readonly property var mobileAttachFile: staffThread.visible ? staffThread.attachmentArea
                                                                : conversationPanel.attachmentArea
    // The scene's message-deletion panel (the thread's).
    readonly property var deletePanel: staffThread.deletionPanel
    // The conversation thread of the staff scene, over the panels.
    readonly property ConversationMessagesPanel conversationMessagesPanel: staffThread.panelObject
    // The message history's list of families (entry Id: the parent's user id).
    readonly property var familyConversationList: historyPanel.familyConversationList

    function show(panel) {
        staffThread.panelObject.CloseConversation()
        navigation.ShowPanel(panel)
    }

    // The staff unread check: when the scene is entered and whenever a history or the student
    // list is shown; the red dots follow its answer.
    NotificationsTeachersManager {
        id: staffUnread
        Component.onCompleted: GenerateMessageHistory()
    }
    RedCircle { id: historyUnread; active: false }
    // How a child's information opens the guardian's conversation in the message history.
    GetMessagesFromStudentList { historyList: frame.familyConversationList }
    onActivePanelChanged: if (activePanel === "history" || activePanel === "courses")
                              staffUnread.GenerateMessageHistory()

    PanelNavigationManager {
        id: navigation
        panelObjects: [postPanel.panelObject, eventPanel.panelObject,
            conversationPanel.panelObject, historyPanel.panelObject, coursesPanel.panelObject,
            studentPanel.panelObject, newUserPanel.panelObject]
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TopBar {
            objectName: "teacherTopBar"
            Layout.fillWidth: true
            titleObjectName: "teacherTitle"
            title: ({ post: "Crear publicación", event: "Crear evento",
                      conversation: "Nueva conversación", history: "Historial",
                      courses: "Cursos", info: "Ficha", newUser: "Nueva cuenta" })[frame.activePanel]
                   || "Jardín"
            trailing: TopBarButton {
                objectName: "teacherLogoutButton"
                Accessible.name: "Cerrar sesión"
                glyph: "logout"
                onClicked: frame.topBar.Logout("AppScene")
            }
        }

        // One place per panel.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            StaffPostPanel {
                id: postPanel
                objectName: "staffPostPanel"
                anchors.fill: parent
                panelID: "post"
                active: true
                selectedList: receivers.selectedList
                onReceiversRequested: frame.receiversOpen = true
            }
            StaffEventPanel {
                id: eventPanel
                objectName: "staffEventPanel"
                anchors.fill: parent
                panelID: "event"
                selectedList: receivers.selectedList
                onReceiversRequested: frame.receiversOpen = true
            }
            StaffConversationPanel {
                id: conversationPanel
                objectName: "staffConversationPanel"
                anchors.fill: parent
                panelID: "conversation"
                selectedList: receivers.selectedList
                onReceiversRequested: frame.receiversOpen = true
            }
            HistoryPanelView {
                id: historyPanel
                objectName: "staffHistoryPanel"
                anchors.fill: parent
                panelID: "history"
                conversationMessagesPanel: staffThread.panelObject
            }
            CoursesPanelView {
                id: coursesPanel
                objectName: "staffCoursesPanel"
                anchors.fill: parent
                panelID: "courses"
                historyList: frame.familyConversationList
            }
            StudentInfoPanelView {
                id: studentPanel
                objectName: "staffStudentPanel"
                anchors.fill: parent
                panelID: "info"
                onBackRequested: frame.show("courses")
            }
            NewUserPanel {
                id: newUserPanel
                objectName: "staffNewUserPanel"
                anchors.fill: parent
                panelID: "newUser"
            }
            // A receiving user's conversation, opened from the message history; its back
            // button returns to where it was opened.
            // On a child's screen it is the messages tab, under the screen's tabs.
            ConversationThreadView {
                id: staffThread
                objectName: "staffConversationThread"
                anchors.fill: parent
                anchors.topMargin: frame.activePanel === "info" ? studentPanel.tabsHeight : 0
                visible: panelObject.viewObject.active
                         && (frame.activePanel !== "info" || studentPanel.messagesShown)
                title: "Conversación con la familia"
                backName: frame.activePanel === "info" ? "Cerrar la conversación"
                                                       : "Volver al historial"
            }
        }

        NavigationBar {
            objectName: "staffTabs"
            Layout.fillWidth: true
            NavigationTab {
                objectName: "staffTab_post"; glyph: "edit_note"; label: "Publicación"
                current: frame.activePanel === "post"
                onClicked: frame.show("post")
            }
            NavigationTab {
                objectName: "staffTab_event"; glyph: "event"; label: "Evento"
                current: frame.activePanel === "event"
                onClicked: frame.show("event")
            }
            NavigationTab {
                objectName: "staffTab_conversation"; glyph: "forum"; label: "Conversación"
                current: frame.activePanel === "conversation"
                onClicked: frame.show("conversation")
            }
            NavigationTab {
                objectName: "staffTab_history"; glyph: "history"; label: "Historial"
                alert: historyUnread
                current: frame.activePanel === "history"
                onClicked: frame.show("history")
            }
            NavigationTab {
                objectName: "staffTab_courses"; glyph: "groups"; label: "Cursos"
                current: frame.activePanel === "courses" || frame.activePanel === "info"
                onClicked: frame.show("courses")
            }
            NavigationTab {
                objectName: "staffTab_newUser"; glyph: "person_add"; label: "Nueva cuenta"
                visible: frame.topBar.administrator
                current: frame.activePanel === "newUser"
                onClicked: frame.show("newUser")
            }
        }
    }
    // The receivers chosen for posts, events and conversations, over the whole frame.
    Rectangle {
        objectName: "receiversSheetPage"
        anchors.fill: parent
        visible: frame.receiversOpen
        color: Theme.background
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            TopBar {
                Layout.fillWidth: true
                titleObjectName: "receiversTitle"
                title: "Destinatarios"
                leading: TopBarButton {
                    objectName: "receiversBackButton"
                    Accessible.name: "Volver al formulario"
                    glyph: "arrow_back"
                    onClicked: frame.receiversOpen = false
                }
            }
            ReceiversSheet {
                id: receivers
                objectName: "receiversSheet"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            Button {
                id: doneButton
                objectName: "receiversDoneButton"
                Accessible.name: "Listo"
                Layout.fillWidth: true
                Layout.margins: 12
                implicitHeight: Theme.touchTarget
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: "Listo"
                    color: Theme.textOnPrimary
                    font.weight: Font.Medium
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Theme.cornerRadius
                    color: doneButton.down ? Theme.primaryPressed : Theme.primary
                }
                onClicked: frame.receiversOpen = false
            }
        }
    }

    // The scene's picture downloader and viewer (the children's pictures come through it).
    MultimediaViewer {
        objectName: "multimediaViewer"
        anchors.fill: parent
        z: 50
    }
}
