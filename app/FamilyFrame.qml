import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as R
import Jardin.Session
import Jardin.Ui
import Jardin.Notifications
import Jardin.Wall
import Jardin.Viewer
import Jardin.Gallery
import Jardin.Calendar
import Jardin.Content
import Jardin.Profiles
import Jardin.Messaging
import Jardin.Authoring

// The family frame: the top bar with the bell, one place per panel, the bottom navigation, the
// side and bottom menus, and the multimedia viewer over it all. The family scene creates it when
// the family enters and hands it its components.
Item {
    id: frame

    required property PanelNavigationManager navigation
    required property LoginManager login
    required property BellNotifications bell
    required property R.Container bellEntries
    required property R.ViewObject redCircle
    required property R.ViewObject wallAlert
    required property R.ViewObject messagesAlert

    // The frame's panels in navigation order, and its menus.
    readonly property var panelObjects: [wallPanel.panelObject, messagesPanel.panelObject,
        calendarPanel.calendarManager, galleryPanel.galeryManager, contentPanel.panelObject,
        profilePanel.profileManager, bell]
    readonly property MenusManager menusManager: menus.menusManager
    // The scene's shared tools (message deletion, attachment area).
    readonly property var deletePanel: threadPanel.deletionPanel
    readonly property var mobileAttachFile: threadPanel.attachmentArea
    readonly property string activePanel: navigation.activePanelID

    function show(panel) {
        navigation.ShowPanel(panel)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TopBar {
            objectName: "familyTopBar"
            Layout.fillWidth: true
            titleObjectName: "panelTitle"
            title: ({ wall: "Muro", messages: "Mensajes", calendar: "Calendario",
                      gallery: "Galería", content: "Contenidos", profile: "Perfil",
                      notifications: "Novedades" })[frame.activePanel] || "Jardín"
            leading: TopBarButton {
                objectName: "menuButton"
                Accessible.name: "Menú"
                glyph: "menu"
                onClicked: menus.menusManager.SwitchSideMenuStatus()
            }
            trailing: [
                NotificationBellButton {
                    redCircle: frame.redCircle
                    onClicked: frame.show("notifications")
                },
                TopBarButton {
                    objectName: "logoutButton"
                    Accessible.name: "Cerrar sesión"
                    glyph: "logout"
                    onClicked: frame.login.OnLogout()
                }
            ]
        }

        // One place per panel.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            WallPanel {
                id: wallPanel
                objectName: "wallPanel"
                anchors.fill: parent
            }
            PublishButton {
                objectName: "publishButton"
                visible: frame.activePanel === "wall"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                z: 1
            }
            MessagesPanelView {
                id: messagesPanel
                objectName: "messagesPanel"
                anchors.fill: parent
                panelID: "messages"
                conversationMessagesPanel: threadPanel.panelObject
                MessagesCourseTitle {
                    width: messagesPanel.width
                    active: frame.activePanel === "messages"
                }
            }
            ConversationThreadView {
                id: threadPanel
                objectName: "conversationThread"
                anchors.fill: parent
                messageInput: messagesPanel.messageInput
                backgroundMessage: messagesPanel.backgroundMessage
            }
            CalendarPanelView {
                id: calendarPanel
                objectName: "calendarPanel"
                anchors.fill: parent
                panelID: "calendar"
            }
            GalleryPanelView {
                id: galleryPanel
                objectName: "galleryPanel"
                anchors.fill: parent
                panelID: "gallery"
            }
            ContentPanelView {
                id: contentPanel
                objectName: "contentPanel"
                anchors.fill: parent
                panelID: "content"
            }
            ProfilePanelView {
                id: profilePanel
                objectName: "profilePanel"
                anchors.fill: parent
                panelID: "profile"
            }
            BellNotificationsPanel {
                objectName: "bellNotificationsPanel"
                anchors.fill: parent
                panelObject: frame.bell
                entries: frame.bellEntries
            }
        }

        NavigationBar {
            objectName: "familyTabs"
            Layout.fillWidth: true
            NavigationTab {
                objectName: "tab_wall"; glyph: "dynamic_feed"; label: "Muro"
                alert: frame.wallAlert; current: frame.activePanel === "wall"
                onClicked: frame.show("wall")
            }
            NavigationTab {
                objectName: "tab_messages"; glyph: "chat"; label: "Mensajes"
                alert: frame.messagesAlert; current: frame.activePanel === "messages"
                onClicked: frame.show("messages")
            }
            NavigationTab {
                objectName: "tab_calendar"; glyph: "event"; label: "Calendario"
                current: frame.activePanel === "calendar"
                onClicked: frame.show("calendar")
            }
            NavigationTab {
                objectName: "tab_gallery"; glyph: "photo_library"; label: "Galería"
                current: frame.activePanel === "gallery"
                onClicked: frame.show("gallery")
            }
            NavigationTab {
                objectName: "tab_more"; glyph: "more_horiz"; label: "Más"
                current: menus.bottomMenuOpen
                onClicked: menus.menusManager.SwitchBottomMenuStatus()
            }
        }
    }

    MenusView {
        id: menus
        objectName: "menusView"
        anchors.fill: parent

        sideMenuContent: [
            SideMenuHeader {
                objectName: "sideMenuHeader"
                glyph: "family_restroom"
                title: "Jardín Los Aromos"
                subtitle: "Portal de familias"
            },
            SideMenuEntry {
                objectName: "sideMenu_wall"; glyph: "dynamic_feed"; label: "Muro"
                alert: frame.wallAlert; current: frame.activePanel === "wall"
                onClicked: frame.show("wall")
            },
            SideMenuEntry {
                objectName: "sideMenu_messages"; glyph: "chat"; label: "Mensajes"
                alert: frame.messagesAlert; current: frame.activePanel === "messages"
                onClicked: frame.show("messages")
            },
            SideMenuEntry {
                objectName: "sideMenu_calendar"; glyph: "event"; label: "Calendario"
                current: frame.activePanel === "calendar"
                onClicked: frame.show("calendar")
            },
            SideMenuEntry {
                objectName: "sideMenu_gallery"; glyph: "photo_library"; label: "Galería"
                current: frame.activePanel === "gallery"
                onClicked: frame.show("gallery")
            },
            SideMenuEntry {
                objectName: "sideMenu_content"; glyph: "auto_stories"; label: "Contenidos"
                current: frame.activePanel === "content"
                onClicked: frame.show("content")
            },
            SideMenuEntry {
                objectName: "sideMenu_profile"; glyph: "account_circle"; label: "Perfil"
                current: frame.activePanel === "profile"
                onClicked: frame.show("profile")
            },
            MenuDivider {},
            SideMenuEntry {
                objectName: "sideMenu_logout"; glyph: "logout"; label: "Cerrar sesión"
                onClicked: frame.login.OnLogout()
            }
        ]

        bottomMenuContent: [
            MenuHandle {},
            SideMenuEntry {
                objectName: "bottomMenu_content"; glyph: "auto_stories"; label: "Contenidos"
                onClicked: frame.show("content")
            },
            SideMenuEntry {
                objectName: "bottomMenu_profile"; glyph: "account_circle"; label: "Perfil"
                onClicked: frame.show("profile")
            },
            SideMenuEntry {
                objectName: "bottomMenu_logout"; glyph: "logout"; label: "Cerrar sesión"
                onClicked: frame.login.OnLogout()
            }
        ]
    }

    // Post media and gallery cells open it; it covers the bars and the menus while shown.
    MultimediaViewer {
        objectName: "multimediaViewer"
        anchors.fill: parent
        z: 50
    }
}
