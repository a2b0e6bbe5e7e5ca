import QtQuick
import QtQuick.Layouts
import Jardin.Session
import Jardin.Accounts
import Jardin.Ui
import Jardin.Management

// The staff frame: the top bar, one place per panel and the bottom navigation between authoring
// ("Publicación", "Evento", "Conversación") and management ("Historial", "Cursos"); administrators
// also open accounts ("Nueva cuenta").
Item {
    id: frame

    required property TeacherTopBarManager topBar

    readonly property string activePanel: navigation.activePanelID

    function show(panel) {
        navigation.ShowPanel(panel)
    }

    // The staff unread check: when the scene is entered and whenever a history or the student
    // list is shown; the red dots follow its answer.
    NotificationsTeachersManager {
        id: staffUnread
        Component.onCompleted: GenerateMessageHistory()
    }
    RedCircle { id: historyUnread; active: false }
    onActivePanelChanged: if (activePanel === "history" || activePanel === "courses")
                              staffUnread.GenerateMessageHistory()

    PanelNavigationManager {
        id: navigation
        panelObjects: [postPanel.panelObject, eventPanel.panelObject,
            conversationPanel.panelObject, historyPanel.panelObject, coursesPanel.panelObject,
            newUserPanel.panelObject]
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
                      courses: "Cursos", newUser: "Nueva cuenta" })[frame.activePanel] || "Jardín"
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

            PlaceholderPanel {
                id: postPanel
                objectName: "staffPostPanel"
                anchors.fill: parent
                panelID: "post"
                active: true
                icon: "edit_note"
                title: "Publicación"
                hint: "Aquí podrás crear publicaciones con fotos, videos y documentos para las familias."
            }
            PlaceholderPanel {
                id: eventPanel
                objectName: "staffEventPanel"
                anchors.fill: parent
                panelID: "event"
                icon: "event"
                title: "Evento"
                hint: "Aquí podrás crear eventos del calendario para los cursos."
            }
            PlaceholderPanel {
                id: conversationPanel
                objectName: "staffConversationPanel"
                anchors.fill: parent
                panelID: "conversation"
                icon: "forum"
                title: "Conversación"
                hint: "Aquí podrás iniciar conversaciones con las familias."
            }
            HistoryPanelView {
                id: historyPanel
                objectName: "staffHistoryPanel"
                anchors.fill: parent
                panelID: "history"
            }
            PlaceholderPanel {
                id: coursesPanel
                objectName: "staffCoursesPanel"
                anchors.fill: parent
                panelID: "courses"
                icon: "groups"
                title: "Cursos"
                hint: "Aquí verás los cursos y sus alumnos."
            }
            NewUserPanel {
                id: newUserPanel
                objectName: "staffNewUserPanel"
                anchors.fill: parent
                panelID: "newUser"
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
                current: frame.activePanel === "courses"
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
}
