import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as R
import Jardin.Session
import Jardin.Ui
import Jardin.Notifications

// The family scene: the login panel and the family panels with their top and bottom bars.
Page {
    id: scene
    objectName: "appScene"
    Material.background: "#F4F7F5"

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
                color: "#DDEFE6"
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
                color: "#5F6B66"
                wrapMode: Text.WordWrap
            }
        }
    }

    // View bindings of the components.
    R.ViewObject { id: loginModel }
    R.ViewObject { id: wallModel; active: false }
    R.ViewObject { id: messagesModel; active: false }
    R.ViewObject { id: calendarModel; active: false }
    R.ViewObject { id: galleryModel; active: false }
    R.ViewObject { id: contentModel; active: false }
    R.ViewObject { id: profileModel; active: false }
    R.ViewObject { id: familyBarsModel; active: false }
    R.TextInput { id: emailModel }
    R.TextInput { id: passModel }
    R.TextLabel { id: alertLabelModel; active: false }
    R.Toggle { id: rememberModel; isOn: true }
    R.Button { id: loginButtonModel; onClicked: login.Login() }
    R.TextLabel { id: alertPanelText }
    R.Animator { id: alertPanelAnimator }
    R.TextLabel { id: versionModel }

    PanelObject { id: loginPanelObject; panelID: "login"; viewObject: loginModel }
    PanelObject { id: wallPanelObject; panelID: "wall"; viewObject: wallModel }
    PanelObject { id: messagesPanelObject; panelID: "messages"; viewObject: messagesModel }
    PanelObject { id: calendarPanelObject; panelID: "calendar"; viewObject: calendarModel }
    PanelObject { id: galleryPanelObject; panelID: "gallery"; viewObject: galleryModel }
    PanelObject { id: contentPanelObject; panelID: "content"; viewObject: contentModel }
    PanelObject { id: profilePanelObject; panelID: "profile"; viewObject: profileModel }

    PanelNavigationManager {
        id: navigation
        panelObjects: [loginPanelObject, wallPanelObject, messagesPanelObject,
            calendarPanelObject, galleryPanelObject, contentPanelObject, profilePanelObject]
    }
    AlertPanel {
        id: alertPanel
        alertPanelDescTMP: alertPanelText
        panelAnimator: alertPanelAnimator
        warningTime: 4
    }
    FirebaseController { id: firebase }
    NotificationsManager { id: notifications }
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

    header: ToolBar {
        objectName: "familyTopBar"
        visible: familyBarsModel.active
        Material.foreground: "white"
        background: Rectangle { color: Material.primary }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label {
                objectName: "panelTitle"
                Layout.fillWidth: true
                text: wallModel.active ? "Muro" : messagesModel.active ? "Mensajes"
                    : calendarModel.active ? "Calendario" : galleryModel.active ? "Galería"
                    : contentModel.active ? "Contenidos" : profileModel.active ? "Mi perfil" : "Jardín"
                font.pixelSize: 20
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "profileButton"
                contentItem: Icon { text: "account_circle"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: navigation.ShowPanel("profile")
            }
            ToolButton {
                objectName: "logoutButton"
                contentItem: Icon { text: "logout"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: login.OnLogout()
            }
        }
    }

    footer: TabBar {
        id: familyTabs
        objectName: "familyTabs"
        visible: familyBarsModel.active
        currentIndex: wallModel.active ? 0 : messagesModel.active ? 1 : calendarModel.active ? 2
                      : galleryModel.active ? 3 : contentModel.active ? 4 : -1
        Repeater {
            model: [
                { id: "wall", icon: "dynamic_feed", label: "Muro" },
                { id: "messages", icon: "chat", label: "Mensajes" },
                { id: "calendar", icon: "event", label: "Calendario" },
                { id: "gallery", icon: "photo_library", label: "Galería" },
                { id: "content", icon: "auto_stories", label: "Contenidos" }
            ]
            TabButton {
                objectName: "tab_" + modelData.id
                height: 64
                onClicked: navigation.ShowPanel(modelData.id)
                contentItem: ColumnLayout {
                    spacing: 2
                    Icon {
                        Layout.alignment: Qt.AlignHCenter
                        text: modelData.icon
                        color: parent.parent.checked ? Material.primary : "#6B7570"
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: modelData.label
                        font.pixelSize: 11
                        color: parent.parent.checked ? Material.primary : "#6B7570"
                    }
                }
            }
        }
    }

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
                color: "#1F3B2F"
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "La comunicación entre el jardín y las familias"
                color: "#5F6B66"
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
                    color: "#6B7570"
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
                    color: "#6B7570"
                }
                ToolButton {
                    id: showPass
                    objectName: "showPassButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checkable: true
                    contentItem: Icon {
                        text: showPass.checked ? "visibility_off" : "visibility"
                        color: "#6B7570"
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
                color: "#C62828"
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
                                       : parent.enabled ? Material.primary : "#9DBFAE"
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
                color: "#8A948F"
                font.pixelSize: 12
            }
        }
    }

    // Family panels.
    PlaceholderPanel {
        objectName: "wallPanel"
        model: wallModel
        icon: "dynamic_feed"
        title: "Muro del jardín"
        hint: "Aquí verás las publicaciones, fotos y videos que comparta el jardín."
    }
    PlaceholderPanel {
        objectName: "messagesPanel"
        model: messagesModel
        icon: "chat"
        title: "Mensajes"
        hint: "Aquí podrás conversar con las maestras y la dirección."
    }
    PlaceholderPanel {
        objectName: "calendarPanel"
        model: calendarModel
        icon: "event"
        title: "Calendario"
        hint: "Aquí verás los eventos del mes."
    }
    PlaceholderPanel {
        objectName: "galleryPanel"
        model: galleryModel
        icon: "photo_library"
        title: "Galería"
        hint: "Aquí verás las fotos y videos del jardín."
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

    // Alert panel.
    Rectangle {
        objectName: "alertPanel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        height: alertRow.implicitHeight + 24
        radius: 8
        color: "#323232"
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
