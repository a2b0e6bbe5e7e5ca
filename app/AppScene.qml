import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as R
import Jardin.Session
import Jardin.Ui
import Jardin.Notifications
import Jardin.Wall
import Jardin.Gallery
import Jardin.Messaging

// The family scene: the login panel and the family frame (top bar with the bell, the panels, the
// bottom navigation, the side menu and the bottom menu), with the multimedia viewer over it all.
Page {
    id: scene
    objectName: "appScene"
    Material.background: Theme.background

    readonly property string activePanel: navigation.activePanelID

    component Icon: Label {
        font.family: "Material Icons"
        font.pixelSize: 24
    }

    component PlaceholderPanel: Item {
        id: placeholder
        property R.ViewObject model
        property string icon
        property string title
        property string hint
        visible: model.active
        anchors.fill: parent

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 96
                height: 96
                radius: 48
                color: Theme.primarySoft
                Icon {
                    anchors.centerIn: parent
                    text: placeholder.icon
                    font.pixelSize: 48
                    color: Material.primary
                }
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: placeholder.title
                font.pixelSize: 20
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: placeholder.hint
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
        }
    }

    // A destination of the bottom navigation, with an optional alert mark on its icon.
    component NavigationTab: ItemDelegate {
        id: tab
        property string panel
        property string glyph
        property string label
        property bool current: scene.activePanel === panel
        property R.ViewObject alert
        Layout.fillWidth: true
        Layout.fillHeight: true
        padding: 0
        background: Item {}
        contentItem: ColumnLayout {
            spacing: 4
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                width: 56
                height: 30
                radius: 15
                color: tab.current ? Theme.navigationSelected : "transparent"
                Icon {
                    anchors.centerIn: parent
                    text: tab.glyph
                    color: tab.current ? Theme.textStrong : Theme.iconInactive
                }
                AlertDot {
                    objectName: tab.objectName + "Alert"
                    model: tab.alert
                    x: parent.width / 2 + 6
                    y: 2
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 10
                text: tab.label
                font.pixelSize: 12
                font.weight: tab.current ? Font.Medium : Font.Normal
                color: tab.current ? Theme.textStrong : Theme.iconInactive
            }
        }
    }

    // View bindings of the components.
    R.ViewObject { id: loginModel }
    R.ViewObject { id: calendarModel; active: false }
    R.ViewObject { id: contentModel; active: false }
    R.ViewObject { id: profileModel; active: false }
    R.ViewObject { id: familyBarsModel; active: false }
    R.ViewObject { id: redCircleModel; active: false }
    R.ViewObject { id: wallAlertModel; active: false }
    R.ViewObject { id: messagesAlertModel; active: false }
    R.TextInput { id: emailModel }
    R.TextInput { id: passModel }
    R.TextLabel { id: alertLabelModel; active: false }
    R.Toggle { id: rememberModel; isOn: true }
    R.Button { id: loginButtonModel; onClicked: login.Login() }
    R.TextLabel { id: alertPanelText }
    R.Animator { id: alertPanelAnimator }
    R.TextLabel { id: versionModel }

    PanelObject { id: loginPanelObject; panelID: "login"; viewObject: loginModel }
    PanelObject { id: calendarPanelObject; panelID: "calendar"; viewObject: calendarModel }
    PanelObject { id: contentPanelObject; panelID: "content"; viewObject: contentModel }
    PanelObject { id: profilePanelObject; panelID: "profile"; viewObject: profileModel }

    PanelNavigationManager {
        id: navigation
        menusManager: menus.menusManager
        panelObjects: [loginPanelObject, wallPanel.panelObject, messagesPanel.panelObject,
            calendarPanelObject, galleryPanel.galeryManager, contentPanelObject,
            profilePanelObject, bellPanel.panelObject]
    }
    AlertPanel {
        id: alertPanel
        alertPanelDescTMP: alertPanelText
        panelAnimator: alertPanelAnimator
        warningTime: 4
    }
    FirebaseController { id: firebase }
    NotificationsManager { id: notifications }
    TopNotificacions {
        redCircle: redCircleModel
        bellNotifications: bellPanel.panelObject
    }
    SideMenuNotifications {
        alerts: [wallAlertModel, messagesAlertModel]
    }
    BuildVersionUI { versionText: versionModel }
    LoginManager {
        id: login
        emailInput: emailModel
        passInput: passModel
        alertTMP: alertLabelModel
        objectsToActivateOnLogin: [familyBarsModel]
        objectsToDeactivateOnLogout: [familyBarsModel]
        loginButton: loginButtonModel
        rememberPassToggle: rememberModel
        panelNavigationManager: navigation
        alertPanel: alertPanel
        firebaseController: firebase
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            objectName: "familyTopBar"
            Layout.fillWidth: true
            visible: familyBarsModel.active
            Material.foreground: "white"
            background: Rectangle { color: Theme.primary }
            RowLayout {
                anchors.fill: parent
                anchors.rightMargin: 4
                spacing: 0
                ToolButton {
                    objectName: "menuButton"
                    Accessible.name: "Menú"
                    contentItem: Icon { text: "menu"; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: menus.menusManager.SwitchSideMenuStatus()
                }
                Label {
                    objectName: "panelTitle"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    text: ({ wall: "Muro", messages: "Mensajes", calendar: "Calendario",
                             gallery: "Galería", content: "Contenidos", profile: "Perfil",
                             notifications: "Novedades" })[scene.activePanel] || "Jardín"
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
                NotificationBellButton {
                    redCircle: redCircleModel
                    onClicked: navigation.ShowPanel("notifications")
                }
                ToolButton {
                    objectName: "logoutButton"
                    Accessible.name: "Cerrar sesión"
                    contentItem: Icon { text: "logout"; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: login.OnLogout()
                }
            }
        }

        Item {
            id: panelArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            // Login panel.
            Flickable {
                id: loginPanel
                objectName: "loginPanel"
                anchors.fill: parent
                visible: loginModel.active
                contentWidth: width
                contentHeight: loginColumn.implicitHeight + 48
                bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                function follow(item) {
                    const top = item.mapToItem(loginColumn, 0, 0).y + loginColumn.y
                    const visibleHeight = height - bottomMargin
                    if (top + item.height + 16 > contentY + visibleHeight)
                        contentY = Math.min(top + item.height + 16 - visibleHeight,
                                            Math.max(0, contentHeight + bottomMargin - height))
                    else if (top - 16 < contentY)
                        contentY = Math.max(0, top - 16)
                }

                ColumnLayout {
                    id: loginColumn
                    x: 24
                    y: 32
                    width: loginPanel.width - 48
                    spacing: 12

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        width: 88
                        height: 88
                        radius: 44
                        color: Material.primary
                        Icon {
                            anchors.centerIn: parent
                            text: "child_care"
                            font.pixelSize: 52
                            color: "white"
                        }
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Jardín"
                        font.pixelSize: 30
                        font.weight: Font.Bold
                        color: Theme.textStrong
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 12
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: "La comunicación entre el jardín y las familias"
                        color: Theme.textSecondary
                    }

                    TextField {
                        id: emailField
                        objectName: "emailInput"
                        Layout.fillWidth: true
                        placeholderText: "Correo electrónico"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: emailModel.text
                        enabled: emailModel.interactable
                        onTextEdited: emailModel.text = text
                        onAccepted: emailModel.submit()
                        onActiveFocusChanged: if (activeFocus) loginPanel.follow(this)
                        leftPadding: 44
                        Icon {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: "mail_outline"
                            color: Theme.iconMuted
                        }
                    }
                    TextField {
                        id: passField
                        objectName: "passInput"
                        Layout.fillWidth: true
                        placeholderText: "Contraseña"
                        echoMode: showPass.checked ? TextInput.Normal : TextInput.Password
                        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                        text: passModel.text
                        enabled: passModel.interactable
                        onTextEdited: passModel.text = text
                        onAccepted: passModel.submit()
                        onActiveFocusChanged: if (activeFocus) loginPanel.follow(this)
                        leftPadding: 44
                        rightPadding: 48
                        Icon {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: "lock_outline"
                            color: Theme.iconMuted
                        }
                        ToolButton {
                            id: showPass
                            objectName: "showPassButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            checkable: true
                            contentItem: Icon {
                                text: showPass.checked ? "visibility_off" : "visibility"
                                color: Theme.iconMuted
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                    Switch {
                        objectName: "rememberToggle"
                        Layout.fillWidth: true
                        text: "Recordar mis datos"
                        checked: rememberModel.isOn
                        onToggled: rememberModel.isOn = checked
                    }
                    Label {
                        id: alertLabel
                        objectName: "alertLabel"
                        Layout.fillWidth: true
                        visible: alertLabelModel.active && text.length > 0
                        text: alertLabelModel.text
                        color: Theme.error
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Button {
                        objectName: "loginButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                        Material.foreground: "white"
                        background: Rectangle {
                            radius: 8
                            color: parent.down ? Qt.darker(Material.primary, 1.2)
                                               : parent.enabled ? Material.primary : Theme.primaryDisabled
                        }
                        enabled: loginButtonModel.interactable
                        text: loginButtonModel.interactable ? "Iniciar sesión" : ""
                        font.pixelSize: 16
                        onClicked: loginButtonModel.click()
                        onActiveFocusChanged: if (activeFocus) loginPanel.follow(this)
                        BusyIndicator {
                            objectName: "loginBusy"
                            anchors.centerIn: parent
                            height: parent.height - 16
                            width: height
                            running: !loginButtonModel.interactable
                            visible: running
                        }
                    }
                    Label {
                        objectName: "versionLabel"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 24
                        text: versionModel.text
                        color: Theme.textHint
                        font.pixelSize: 12
                    }
                }
            }

            // Family panels.
            WallPanel {
                id: wallPanel
                objectName: "wallPanel"
                anchors.fill: parent
            }
            MessagesPanelView {
                id: messagesPanel
                objectName: "messagesPanel"
                panelID: "messages"
                anchors.fill: parent
                conversationMessagesPanel: threadPanel.panelObject
            }
            ConversationThreadView {
                id: threadPanel
                objectName: "conversationThread"
                anchors.fill: parent
                messageInput: messagesPanel.messageInput
                backgroundMessage: messagesPanel.backgroundMessage
            }
            PlaceholderPanel {
                objectName: "calendarPanel"
                model: calendarModel
                icon: "event"
                title: "Calendario"
                hint: "Aquí verás los eventos del mes."
            }
            GalleryPanelView {
                id: galleryPanel
                objectName: "galleryPanel"
                panelID: "gallery"
                anchors.fill: parent
            }
            PlaceholderPanel {
                objectName: "contentPanel"
                model: contentModel
                icon: "auto_stories"
                title: "Contenidos"
                hint: "Canciones, cuentos, juegos y consejos para las familias."
            }
            PlaceholderPanel {
                objectName: "profilePanel"
                model: profileModel
                icon: "account_circle"
                title: "Mi perfil"
                hint: "Aquí verás tus datos y los de tus hijos."
            }
            BellNotificationsPanel {
                id: bellPanel
                objectName: "bellNotificationsPanel"
                panelID: "notifications"
                anchors.fill: parent
            }
        }

        Rectangle {
            objectName: "familyTabs"
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            visible: familyBarsModel.active
            color: Theme.navigationBar
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                anchors.fill: parent
                spacing: 0
                NavigationTab {
                    objectName: "tab_wall"; panel: "wall"; glyph: "dynamic_feed"; label: "Muro"
                    alert: wallAlertModel
                    onClicked: navigation.ShowPanel(panel)
                }
                NavigationTab {
                    objectName: "tab_messages"; panel: "messages"; glyph: "chat"; label: "Mensajes"
                    alert: messagesAlertModel
                    onClicked: navigation.ShowPanel(panel)
                }
                NavigationTab {
                    objectName: "tab_calendar"; panel: "calendar"; glyph: "event"; label: "Calendario"
                    onClicked: navigation.ShowPanel(panel)
                }
                NavigationTab {
                    objectName: "tab_gallery"; panel: "gallery"; glyph: "photo_library"; label: "Galería"
                    onClicked: navigation.ShowPanel(panel)
                }
                NavigationTab {
                    objectName: "tab_more"; panel: "more"; glyph: "more_horiz"; label: "Más"
                    current: menus.bottomMenuOpen
                    onClicked: menus.menusManager.SwitchBottomMenuStatus()
                }
            }
        }
    }

    // The menus belong to the family frame; hidden with it, they never cover the login panel.
    FamilyMenus {
        id: menus
        objectName: "menusView"
        anchors.fill: parent
        visible: familyBarsModel.active

        sideMenuContent: [
            Rectangle {
                objectName: "sideMenuHeader"
                Layout.fillWidth: true
                Layout.preferredHeight: 148
                Layout.topMargin: 4
                Layout.bottomMargin: 12
                radius: 12
                color: Theme.primary
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 4
                    Rectangle {
                        width: 56
                        height: 56
                        radius: 28
                        color: Theme.primaryCircle
                        Icon {
                            anchors.centerIn: parent
                            text: "family_restroom"
                            font.pixelSize: 32
                            color: Theme.primary
                        }
                    }
                    Item { Layout.fillHeight: true }
                    Label {
                        text: "Jardín Los Aromos"
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.Medium
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Portal de familias"
                        color: Theme.textOnPrimarySoft
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
            },
            SideMenuEntry {
                objectName: "sideMenu_wall"; glyph: "dynamic_feed"; label: "Muro"
                alert: wallAlertModel; current: scene.activePanel === "wall"
                onClicked: navigation.ShowPanel("wall")
            },
            SideMenuEntry {
                objectName: "sideMenu_messages"; glyph: "chat"; label: "Mensajes"
                alert: messagesAlertModel; current: scene.activePanel === "messages"
                onClicked: navigation.ShowPanel("messages")
            },
            SideMenuEntry {
                objectName: "sideMenu_calendar"; glyph: "event"; label: "Calendario"
                current: scene.activePanel === "calendar"
                onClicked: navigation.ShowPanel("calendar")
            },
            SideMenuEntry {
                objectName: "sideMenu_gallery"; glyph: "photo_library"; label: "Galería"
                current: scene.activePanel === "gallery"
                onClicked: navigation.ShowPanel("gallery")
            },
            SideMenuEntry {
                objectName: "sideMenu_content"; glyph: "auto_stories"; label: "Contenidos"
                current: scene.activePanel === "content"
                onClicked: navigation.ShowPanel("content")
            },
            SideMenuEntry {
                objectName: "sideMenu_profile"; glyph: "account_circle"; label: "Perfil"
                current: scene.activePanel === "profile"
                onClicked: navigation.ShowPanel("profile")
            },
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                height: 1
                color: Theme.dividerSoft
            },
            SideMenuEntry {
                objectName: "sideMenu_logout"; glyph: "logout"; label: "Cerrar sesión"
                onClicked: login.OnLogout()
            }
        ]

        bottomMenuContent: [
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 8
                width: 32
                height: 4
                radius: 2
                color: Theme.handle
            },
            SideMenuEntry {
                objectName: "bottomMenu_content"; glyph: "auto_stories"; label: "Contenidos"
                onClicked: navigation.ShowPanel("content")
            },
            SideMenuEntry {
                objectName: "bottomMenu_profile"; glyph: "account_circle"; label: "Perfil"
                onClicked: navigation.ShowPanel("profile")
            },
            SideMenuEntry {
                objectName: "bottomMenu_logout"; glyph: "logout"; label: "Cerrar sesión"
                onClicked: login.OnLogout()
            }
        ]
    }

    // Post media and gallery cells open it; it covers the bars and the menus while shown.
    MultimediaViewer {
        objectName: "multimediaViewer"
        anchors.fill: parent
        z: 50
    }

    // Alert panel.
    Rectangle {
        objectName: "alertPanel"
        z: 60
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        anchors.bottomMargin: familyBarsModel.active ? 84 : 12
        height: alertRow.implicitHeight + 24
        radius: 8
        color: Theme.snackbar
        visible: alertPanelAnimator.parameters.active === true
        RowLayout {
            id: alertRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4
            Label {
                objectName: "alertPanelText"
                Layout.fillWidth: true
                text: alertPanelText.text
                color: "white"
                wrapMode: Text.WordWrap
            }
            ToolButton {
                objectName: "alertPanelClose"
                contentItem: Icon {
                    text: "close"
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: alertPanel.HideAlertPanel()
            }
        }
    }
}
