import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR
import Jardin.Ui

// The login panel: e-mail, password, "remember me", the inline alert and the login button, bound
// to the view elements of the scene's LoginManager. It keeps no text of its own, so the scene may
// destroy it while it is hidden.
Flickable {
    id: root

    required property JR.TextInput emailInput
    required property JR.TextInput passInput
    required property JR.Toggle rememberToggle
    required property JR.Button loginButton
    required property JR.TextLabel alertLabel

    objectName: "loginPanel"
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // On a phone, selecting a field opens the in-app keyboard for it.
    MobileKeyboardActivator { viewObject: root.emailInput }
    MobileKeyboardActivator { viewObject: root.passInput }

    Column {
        id: column
        x: 24
        y: 32
        width: root.width - 48
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: Theme.primary
            Icon {
                anchors.centerIn: parent
                text: "child_care"
                font.pixelSize: 52
                color: Theme.textOnPrimary
            }
        }
        Label {
            textFormat: Text.PlainText
            x: Math.round((parent.width - width) / 2)  // on whole pixels, as a layout places it
            text: "Jardín"
            font.pixelSize: 30
            font.weight: Font.Bold
            color: Theme.textStrong
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            bottomPadding: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "La comunicación entre el jardín y las familias"
            color: Theme.textSecondary
        }

        TextField {
            objectName: "emailInput"
            Accessible.name: "Correo electrónico"
            width: parent.width
            placeholderText: "Correo electrónico"
            inputMethodHints: InputHints.email
            maximumLength: Theme.emailLength
            text: root.emailInput.text
            enabled: root.emailInput.interactable
            onTextEdited: root.emailInput.text = text
            onAccepted: root.emailInput.submit()
            onActiveFocusChanged: {
                root.emailInput.focused = activeFocus
                if (activeFocus)
                    KeepInView.follow(root, this)
            }
            leftPadding: 44
            Icon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "mail_outline"
                color: Theme.iconMuted
            }
        }
        TextField {
            objectName: "passInput"
            Accessible.name: "Contraseña"
            width: parent.width
            placeholderText: "Contraseña"
            echoMode: showPass.checked ? TextInput.Normal : TextInput.Password
            inputMethodHints: InputHints.password
            maximumLength: Theme.passwordLength
            text: root.passInput.text
            enabled: root.passInput.interactable
            onTextEdited: root.passInput.text = text
            onAccepted: root.passInput.submit()
            onActiveFocusChanged: {
                root.passInput.focused = activeFocus
                if (activeFocus)
                    KeepInView.follow(root, this)
            }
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
                Accessible.name: checked ? "Ocultar contraseña" : "Mostrar contraseña"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checkable: true
                contentItem: Icon {
                    text: showPass.checked ? "visibility_off" : "visibility"
                    color: Theme.iconMuted
                }
            }
        }
        Switch {
            objectName: "rememberToggle"
            Accessible.name: "Recordar mis datos"
            width: parent.width
            text: "Recordar mis datos"
            checked: root.rememberToggle.isOn
            onToggled: root.rememberToggle.isOn = checked
        }
        Label {
            textFormat: Text.PlainText
            objectName: "alertLabel"
            width: parent.width
            visible: root.alertLabel.active && text.length > 0
            text: root.alertLabel.text
            color: Theme.error
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            id: button
            objectName: "loginButton"
            Accessible.name: "Iniciar sesión"
            width: parent.width
            height: 56
            Material.foreground: Theme.textOnPrimary
            background: Rectangle {
                radius: Theme.cornerRadius
                color: button.down ? Theme.primaryPressed
                                   : button.enabled ? Theme.primary : Theme.primaryDisabled
            }
            enabled: root.loginButton.interactable
            text: root.loginButton.interactable ? "Iniciar sesión" : ""
            font.pixelSize: 16
            onClicked: root.loginButton.click()
            onActiveFocusChanged: if (activeFocus) KeepInView.follow(root, this)
            // Made only while the login runs: the first frame lays out no hidden indicator.
            Loader {
                anchors.centerIn: parent
                width: height
                height: button.height - 16
                active: !root.loginButton.interactable
                source: "LoginBusyIndicator.qml"
            }
        }
        VersionLabel {
            x: Math.round((parent.width - width) / 2)
            topPadding: 24
        }
    }
}
