import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Authoring

// The family post editor: a back control to the wall, title, description, pictures and videos,
// and the publish button.
Item {
    id: root

    readonly property CreateParentPostManager manager: manager
    // The scene the back control returns to.
    property string backScene: "AppScene"

    JR.ViewObject { id: editorRoot; active: true }
    JR.TextInput { id: titleModel }
    JR.TextInput { id: descriptionModel }
    JR.Container { id: filesModel }
    JR.Button { id: attachModel }
    JR.Button { id: createModel; label: "CREAR POST" }
    JR.TextLabel { id: createdModel; active: false }

    AttachFileInPostManagement {
        id: mode
        viewObject: editorRoot
        attachType: AttachFileInPostManagement.POST
        openFileDialogButton: attachModel
    }
    MobileAttachFile {
        id: files
        viewObject: editorRoot
        videoAllowed: true
        fileObjectsParent: filesModel
        alertPanel: alert.alertPanel
    }
    CreateParentPostManager {
        id: manager
        postTitleTMP: titleModel
        postDescriptionTMP: descriptionModel
        mobileAttachFile: files
        createPostButton: createModel
        postCreatedMessageTMP: createdModel
        alertPanel: alert.alertPanel
    }
    Connections {
        target: createModel
        function onClicked() { manager.CreatePost() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TopBar {
            objectName: "familyPostTopBar"
            Layout.fillWidth: true
            titleObjectName: "familyPostTitle"
            title: "Nueva publicación"
            leading: TopBarButton {
                objectName: "familyPostBackButton"
                Accessible.name: "Volver al muro"
                glyph: "arrow_back"
                onClicked: manager.BackToAppScene(root.backScene)
            }
        }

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

                FormField {
                    Layout.fillWidth: true
                    fieldName: "familyPostTitleInput"
                    label: "Título"
                    placeholder: "Escribe un título"
                    model: titleModel
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "familyPostDescriptionInput"
                    label: "Descripción"
                    placeholder: "¿Qué quieres compartir?"
                    multiline: true
                    model: descriptionModel
                }
                PostAttachments {
                    Layout.fillWidth: true
                    buttonName: "familyPostAttachButton"
                    entries: filesModel
                    attachButton: attachModel
                    reading: files.reading
                }
                ConfirmationBanner {
                    objectName: "familyPostCreatedMessage"
                    Layout.fillWidth: true
                    model: createdModel
                    text: "¡Publicación creada!"
                }
                RetryUploads {
                    Layout.fillWidth: true
                    objectName: "familyPostRetry"
                    screen: manager
                    busy: !createModel.interactable
                }
                CreateButton {
                    objectName: "createFamilyPostButton"
                    Layout.fillWidth: true
                    model: createModel
                }
            }
        }
    }

    QuestionDialog {
        objectName: "familyPostLeaveQuestion"
        question: manager.leaveQuestionTMP
        confirmText: "Salir y cancelar"
        cancelText: "Seguir aquí"
        onConfirmed: manager.ConfirmLeave()
        onCancelled: manager.StayInEditor()
    }

    AlertPanelView {
        id: alert
        anchors.fill: parent
    }
}
