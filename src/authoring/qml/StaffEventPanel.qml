import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Audience
import Jardin.Authoring

// The staff event form: receivers, title, description and the day (typed as d/M/yyyy or chosen
// with the date picker), and the create button.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    readonly property CreateEventManager manager: manager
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
    JR.TextInput {
        id: dateModel
    }
    JR.Button {
        id: createModel
        label: "CREAR EVENTO"
    }
    JR.TextLabel {
        id: createdModel
        active: false
    }
    JR.TextLabel {
        id: hintModel
    }
    JR.Picture {
        id: dateBackground
    }

    CreateEventManager {
        id: manager
        viewObject: panelRoot
        eventTitleTMP: titleModel
        eventDescriptionTMP: descriptionModel
        eventDateTMP: dateModel
        receiversListSelected: root.selectedList
        createEventBtn: createModel
        postCreatedTMP: createdModel
        dateWarningTMP: hintModel
        normalColor: Theme.textSecondary
        warningRedColor: Theme.error
        dateInputBG: dateBackground
        dateInputNormalBGSP: "normal"
        dateInputWarningBGSP: "warning"
        alertPanel: alert.alertPanel
    }
    Connections {
        target: createModel
        function onClicked() {
            manager.CreateEvent();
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
                    objectName: "eventReceiversButton"
                    Layout.fillWidth: true
                    selectedList: root.selectedList
                    onClicked: root.receiversRequested()
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "eventTitleInput"
                    label: "Título"
                    placeholder: "Nombre del evento"
                    model: titleModel
                }
                FormField {
                    Layout.fillWidth: true
                    fieldName: "eventDescriptionInput"
                    label: "Descripción"
                    placeholder: "¿Qué pasará ese día?"
                    multiline: true
                    model: descriptionModel
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    FormField {
                        Layout.fillWidth: true
                        fieldName: "eventDateInput"
                        label: "Fecha"
                        placeholder: "día/mes/año"
                        model: dateModel
                        frameColor: dateBackground.picture === "warning" ? Theme.error : Theme.entryBorder
                    }
                    ToolButton {
                        objectName: "eventDatePickerButton"
                        Accessible.name: "Elegir la fecha en el calendario"
                        Layout.alignment: Qt.AlignBottom
                        implicitWidth: Theme.touchTarget
                        implicitHeight: Theme.touchTarget + 8
                        contentItem: Icon {
                            text: "calendar_month"
                            color: Theme.primary
                        }
                        onClicked: {
                            const day = manager.PickedDate();
                            picker.firstYear = day.getFullYear() - 1;
                            picker.openAt(day);
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "eventDateHint"
                    Layout.fillWidth: true
                    text: hintModel.text
                    color: hintModel.color
                    font.pixelSize: Theme.captionSize
                    wrapMode: Text.WordWrap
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
                    objectName: "eventCreatedMessage"
                    Layout.fillWidth: true
                    model: createdModel
                    text: "¡Evento creado!"
                }
                CreateButton {
                    objectName: "createEventButton"
                    Layout.fillWidth: true
                    model: createModel
                }
            }
        }
    }

    DatePickerPopup {
        id: picker
        onPicked: (year, month, day) => manager.SetPickedDate(year, month, day)
    }

    AlertPanelView {
        id: alert
        anchors.fill: parent
    }
}
