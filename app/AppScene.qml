import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as R
import Jardin.Session
import Jardin.Ui
import Jardin.Notifications

// The family scene. The login panel is drawn first; the family frame (bars, panels, menus, viewer)
// is created, asynchronously, when the family enters. The components that live longer than either
// view (the login, the navigation, the polling and its indicators, the alert panel) are here.
FocusScope {
    id: scene
    objectName: "appScene"
    Material.background: Theme.background

    // The scene's ground, drawn as a page would draw it: a Page's own QML would be read before
    // the first frame for this rectangle alone.
    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    SystemManagers {
        deletePanel: familyFrame.item ? familyFrame.item.deletePanel : null
        mobileAttachFile: familyFrame.item ? familyFrame.item.mobileAttachFile : null
    }
    AppSceneManager { mobileKeyboard: keyboard.keyboardObject }
    FirebaseController { id: firebase }
    NotificationsManager { id: notifications }

    // The family frame's switch, and the marks the polling sets (they must not wait for the frame).
    R.ViewObject { id: familyBarsModel; active: false }
    R.ViewObject { id: redCircleModel; active: false }
    R.ViewObject { id: wallAlertModel; active: false }
    R.ViewObject { id: messagesAlertModel; active: false }

    // The bell list, filled by every poll; its view is a panel of the family frame.
    R.ViewObject { id: bellModel; active: false }
    R.Container { id: bellEntryList }
    NotificationMessage { id: bellEntryTemplate; iconSprites: ["dynamic_feed", "chat", "event"] }
    BellNotifications {
        id: bellList
        panelID: "notifications"
        viewObject: bellModel
        notificationLinkPrefab: bellEntryTemplate
        previewMessagesParent: bellEntryList
    }
    TopNotificacions { redCircle: redCircleModel; bellNotifications: bellList }
    SideMenuNotifications { alerts: [wallAlertModel, messagesAlertModel] }

    // The login panel's view elements.
    R.ViewObject { id: loginModel }
    R.TextInput { id: emailModel }
    R.TextInput { id: passModel }
    R.TextLabel { id: alertLabelModel; active: false }
    R.Toggle { id: rememberModel; isOn: true }
    R.Button { id: loginButtonModel; onClicked: loginManager.Login() }
    PanelObject { id: loginPanelObject; panelID: "login"; viewObject: loginModel }

    // The family frame adds its panels and menus when it is created.
    PanelNavigationManager {
        id: panelNavigation
        panelObjects: [loginPanelObject, bellList]
    }
    LoginManager {
        id: loginManager
        emailInput: emailModel
        passInput: passModel
        alertTMP: alertLabelModel
        objectsToActivateOnLogin: [familyBarsModel]
        objectsToDeactivateOnLogout: [familyBarsModel]
        loginButton: loginButtonModel
        rememberPassToggle: rememberModel
        panelNavigationManager: panelNavigation
        alertPanel: alertView.alertPanel
        firebaseController: firebase
    }

    SafeAreaItem {
        // Its fields exist only while it is shown: hidden text fields keep their cursors blinking.
        Loader {
            objectName: "loginPanelLoader"
            anchors.fill: parent
            active: loginModel.active
            sourceComponent: LoginPanel {
                emailInput: emailModel
                passInput: passModel
                rememberToggle: rememberModel
                loginButton: loginButtonModel
                alertLabel: alertLabelModel
            }
        }

        // Loaded by URL: a component declared here would make the engine load the frame's
        // modules (the wall, the gallery, the viewer) before the login panel's first frame.
        Loader {
            id: familyFrame
            objectName: "familyFrameLoader"
            anchors.fill: parent
            asynchronous: true
            // The item is in the tree while it is being built; it shows once complete.
            visible: familyBarsModel.active && status === Loader.Ready

            // Created on the first entry, then kept while the scene lives.
            function enter() {
                if (source.toString() === "")
                    setSource("FamilyFrame.qml", {
                        navigation: panelNavigation,
                        login: loginManager,
                        bell: bellList,
                        bellEntries: bellEntryList,
                        redCircle: redCircleModel,
                        wallAlert: wallAlertModel,
                        messagesAlert: messagesAlertModel
                    })
            }
            // Entering asked for the wall before its panel existed: ask again.
            onLoaded: {
                panelNavigation.menusManager = item.menusManager
                panelNavigation.panelObjects = [loginPanelObject].concat(item.panelObjects)
                if (familyBarsModel.active)
                    panelNavigation.ShowPanel("wall")
            }
        }
        Connections {
            target: familyBarsModel
            function onActiveChanged() {
                if (familyBarsModel.active)
                    familyFrame.enter()
            }
        }
        // Auto-login enters while the scene is being created.
        Component.onCompleted: if (familyBarsModel.active) familyFrame.enter()

        AlertPanelView {
            id: alertView
            anchors.fill: parent
            z: 60
            warningTime: 4
            bottomInset: familyBarsModel.active ? Theme.navigationBarHeight + 12 : 12
        }

        KeyboardView {
            id: keyboard
            z: 70
        }
    }
}
