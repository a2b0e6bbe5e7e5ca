import QtQuick
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui

// Signing in again over a scene that has no login panel: shown when the session expired and could
// not be renewed. The panels beneath keep what their forms hold; the same user carries on there,
// another user enters a scene of their own.
Item {
    id: root

    objectName: "signInSheet"
    visible: sheetModel.active

    JR.ViewObject { id: sheetModel; active: false }
    JR.TextInput { id: emailModel }
    JR.TextInput { id: passModel }
    JR.TextLabel { id: alertLabelModel; active: false }
    JR.Toggle { id: rememberModel; isOn: true }
    JR.Button { id: loginButtonModel; onClicked: login.Login() }

    // A login through the form uploads the device's push token.
    FirebaseController { id: firebase }
    LoginManager {
        id: login
        loginView: sheetModel
        firebaseController: firebase
        emailInput: emailModel
        passInput: passModel
        alertTMP: alertLabelModel
        loginButton: loginButtonModel
        rememberPassToggle: rememberModel
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
        // Touches stay on the sheet.
        MouseArea { anchors.fill: parent }
    }
    Loader {
        anchors.fill: parent
        active: sheetModel.active
        sourceComponent: LoginPanel {
            emailInput: emailModel
            passInput: passModel
            rememberToggle: rememberModel
            loginButton: loginButtonModel
            alertLabel: alertLabelModel
        }
    }
}
