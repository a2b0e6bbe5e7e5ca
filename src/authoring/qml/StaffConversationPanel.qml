import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Audience
import Jardin.Authoring

// The staff new-conversation form: receivers, title, first message, one file (a document or a
// gallery item), and the create button.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    readonly property CreateConversationManager manager: manager
    // The area the scene's file-type pop-up hands picked files to.
    readonly property MobileAttachFile attachmentArea: files
    property alias panelID: panel.panelID
    property alias active: panelRoot.active
    property ReceiversList selectedList
    signal receiversRequested

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    PanelObject {
        id: panel
        viewObject: panelRoot
    }
    JR.TextInput {
        id: titleModel
    }
    JR.TextInput {
        id: messageModel
    }
    JR.Container {
        id: filesModel
    }
    JR.ViewObject {
        id: popUpModel
        active: false
    }
    JR.Button {
        id: attachModel
    }
    JR.Button {
        id: createModel
        label: "CREAR CONVERSACION"
    }
    JR.TextLabel {
        id: createdModel
        active: false
    }

    AttachFileInPostManagement {
        id: mode
        viewObject: panelRoot
        attachType: AttachFileInPostManagement.MESSAGE
        openFileDialogButton: attachModel
    }
    MobileAttachFile {
        id: files
        viewObject: panelRoot
        videoAllowed: true
        fileObjectsParent: filesModel
        selectfileTypePopUp: popUpModel
        alertPanel: alert.alertPanel
    }
    CreateConversationManager {
        id: manager
        titleMessage: titleModel
        firstMessageText: messageModel
        receiversListSelected: root.selectedList
        attachManager: mode
        mobileAttachManager: files
        createMessageBtn: createModel
        messageCreatedTMP: createdModel
        alertPanel: alert.alertPanel
    }
    Connections {
        target: createModel
        function onClicked() {
            manager.CreateConversation();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: form.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: form
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 16

                ReceiversSummary {
                    objectName: "conversationReceiversButton"
                    Layout.fillWidth: true
                    selectedList: root.selectedList
                    onClicked: root.receiversRequested()
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "conversationTitleInput"
                    label: "Asunto"
                    placeholder: "¿De qué se trata?"
                    model: titleModel
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "conversationMessageInput"
                    label: "Primer mensaje"
                    placeholder: "Escribe el mensaje"
                    multiline: true
                    model: messageModel
                }
                PostAttachments {
                    Layout.fillWidth: true
                    buttonName: "conversationAttachButton"
                    entries: filesModel
                    attachButton: attachModel
                    reading: files.reading
                    attachText: files.hasLoadedFile ? "Cambiar archivo" : "Adjuntar un archivo"
                    attachGlyph: "attach_file"
                }
            }
        }

        // The create button stays in reach above the keyboard and the navigation.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: actions.implicitHeight + 24
            color: Theme.surface
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.divider
            }
            ColumnLayout {
                id: actions
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 8
                ConfirmationBanner {
                    objectName: "conversationCreatedMessage"
                    Layout.fillWidth: true
                    model: createdModel
                    text: "¡Conversación creada!"
                }
                CreateButton {
                    objectName: "createConversationButton"
                    Layout.fillWidth: true
                    model: createModel
                }
            }
        }
    }

    SelectFileTypePopUp {
        objectName: "conversationFileTypePopUp"
        anchors.fill: parent
        model: popUpModel
    }

    AlertPanelView {
        id: alert
        anchors.fill: parent
    }
}
