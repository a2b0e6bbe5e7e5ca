import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Audience
import Jardin.Authoring

// The staff post form: receivers, title, description, pictures and videos, and the create
// button; files that could not be uploaded can be sent again into the same post.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    readonly property CreatePostManager manager: manager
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
        id: descriptionModel
    }
    JR.Container {
        id: filesModel
    }
    JR.Button {
        id: attachModel
    }
    JR.Button {
        id: createModel
        label: "CREAR POST"
    }
    JR.TextLabel {
        id: createdModel
        active: false
    }

    AttachFileInPostManagement {
        id: mode
        viewObject: panelRoot
        attachType: AttachFileInPostManagement.POST
        openFileDialogButton: attachModel
    }
    MobileAttachFile {
        id: files
        viewObject: panelRoot
        videoAllowed: true
        fileObjectsParent: filesModel
        alertPanel: alert.alertPanel
    }
    CreatePostManager {
        id: manager
        postTitleTMP: titleModel
        postDescriptionTMP: descriptionModel
        receiversListSelected: root.selectedList
        mobileAttachFile: files
        createPostButton: createModel
        postCreatedMessageTMP: createdModel
        alertPanel: alert.alertPanel
    }
    Connections {
        target: createModel
        function onClicked() {
            manager.CreatePost();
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
                    objectName: "postReceiversButton"
                    Layout.fillWidth: true
                    selectedList: root.selectedList
                    onClicked: root.receiversRequested()
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "postTitleInput"
                    label: "Título"
                    placeholder: "Escribe un título"
                    model: titleModel
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "postDescriptionInput"
                    label: "Descripción"
                    placeholder: "Cuenta a las familias qué pasó"
                    multiline: true
                    model: descriptionModel
                }
                PostAttachments {
                    Layout.fillWidth: true
                    buttonName: "postAttachButton"
                    entries: filesModel
                    attachButton: attachModel
                    reading: files.reading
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
                    objectName: "postCreatedMessage"
                    Layout.fillWidth: true
                    model: createdModel
                    text: "¡Publicación creada!"
                }
                RetryUploads {
                    Layout.fillWidth: true
                    objectName: "postRetry"
                    screen: manager
                    busy: !createModel.interactable
                }
                CreateButton {
                    objectName: "createPostButton"
                    Layout.fillWidth: true
                    model: createModel
                }
            }
        }
    }

    AlertPanelView {
        id: alert
        anchors.fill: parent
    }
}
