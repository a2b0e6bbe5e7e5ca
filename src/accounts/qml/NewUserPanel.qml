import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Accounts

// "Nueva cuenta": an administrator opens a family's account. Name, e-mail and phone are needed;
// course and notes may stay empty. The first password is shown once, after the backend made it.
Flickable {
    id: root

    readonly property PanelObject panelObject: panel
    property alias panelID: panel.panelID
    readonly property ActivateButton form: activateButton

    visible: panelRoot.active
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    JR.ViewObject { id: panelRoot; active: false }
    PanelObject { id: panel; viewObject: panelRoot }

    JR.TextInput { id: nameModel }
    JR.TextInput { id: emailModel }
    JR.TextInput { id: phoneModel }
    JR.TextInput { id: courseModel }
    JR.TextInput { id: notesModel }
    JR.Button { id: submitModel; interactable: false; onClicked: activateButton.PressEnter() }
    JR.TextLabel { id: resultModel; active: false }
    JR.TextLabel { id: passwordModel; active: false }
    JR.TextLabel { id: errorModel; active: false }

    AddUserManager {
        id: addUser
        resultTMP: resultModel
        passwordTMP: passwordModel
        errorTMP: errorModel
        loadingIcon: busy.viewObject
    }
    ActivateButton {
        id: activateButton
        mandatoryInputFields: [nameModel, emailModel, phoneModel]
        optionalInputFields: [courseModel, notesModel]
        addUserManager: addUser
        submitButton: submitModel
    }

    component FormField: TextField {
        required property JR.TextInput model
        Layout.fillWidth: true
        text: model.text
        enabled: !addUser.sending
        onTextEdited: {
            model.text = text
            passwordModel.active = false
            resultModel.active = false
        }
        onActiveFocusChanged: if (activeFocus) KeepInView.follow(root, this)
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Nueva cuenta"
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
            color: Theme.textStrong
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "La familia recibirá una contraseña inicial para entrar."
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
        }
        FormField {
            objectName: "newUserName"
            Accessible.name: "Nombre"
            placeholderText: "Nombre"
            model: nameModel
            maximumLength: 120
        }
        FormField {
            objectName: "newUserEmail"
            Accessible.name: "Correo electrónico"
            placeholderText: "Correo electrónico"
            inputMethodHints: InputHints.email
            maximumLength: Theme.emailLength
            model: emailModel
        }
        FormField {
            objectName: "newUserPhone"
            Accessible.name: "Teléfono"
            placeholderText: "Teléfono"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            maximumLength: 32
            model: phoneModel
        }
        FormField {
            objectName: "newUserCourse"
            Accessible.name: "Curso (opcional)"
            placeholderText: "Curso (opcional)"
            maximumLength: 120
            model: courseModel
        }
        FormField {
            objectName: "newUserNotes"
            Accessible.name: "Notas (opcional)"
            placeholderText: "Notas (opcional)"
            maximumLength: 500
            model: notesModel
        }
        Label {
            textFormat: Text.PlainText
            objectName: "newUserError"
            Layout.fillWidth: true
            visible: errorModel.active && text.length > 0
            text: errorModel.text
            color: Theme.error
            wrapMode: Text.WordWrap
        }
        Button {
            id: submit
            objectName: "newUserSubmit"
            Accessible.name: "Crear cuenta"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Material.foreground: Theme.textOnPrimary
            background: Rectangle {
                radius: Theme.cornerRadius
                color: submit.down ? Theme.primaryPressed
                                   : submit.enabled ? Theme.primary : Theme.primaryDisabled
            }
            enabled: submitModel.interactable
            text: addUser.sending ? "" : "Crear cuenta"
            onClicked: submitModel.click()
            LoadingIconView {
                id: busy
                anchors.centerIn: parent
                width: 32
                height: 32
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "newUserResult"
            Layout.fillWidth: true
            visible: resultModel.active
            text: resultModel.text
            color: Theme.textBody
            wrapMode: Text.WordWrap
        }
        TextEdit {
            objectName: "newUserPassword"
            Accessible.name: "Contraseña inicial"
            Layout.fillWidth: true
            visible: passwordModel.active
            text: passwordModel.text
            readOnly: true
            selectByMouse: true
            font.pixelSize: Theme.titleSize
            color: Theme.textStrong
        }
    }
}
