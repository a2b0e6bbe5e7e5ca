import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Profiles

// A child opened from "Cursos": two tabs, the messages with the guardian and the child's data
// (picture, data, guardian), with the form that edits the care data.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    property alias panelID: panel.panelID
    readonly property InfoStudent information: info
    readonly property EditInfoStudent editForm: edit
    signal backRequested
    // Whether the messages tab is the one shown, and how tall the tabs are above it.
    readonly property bool messagesShown: panelRoot.active && messagesArea.active
    readonly property real tabsHeight: studentTabs.height

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
        // A child opens on its data.
        onActiveChanged: if (panelRoot.active) { tabs.ActivePanel(false); editing.active = false }
    }
    PanelObject { id: panel; viewObject: panelRoot }

    // The two tabs and their four areas.
    JR.ViewObject { id: messagesArea; active: false }
    JR.ViewObject { id: inputArea; active: false }
    JR.ViewObject { id: infoArea }
    JR.ViewObject { id: editArea }
    JR.Picture { id: messagesTab }
    JR.Picture { id: dataTab }
    StudentListUIManager {
        id: tabs
        messagesContainer: messagesArea
        inputContainer: inputArea
        studentInfoContainer: infoArea
        editStudentContainer: editArea
        messagesButton: messagesTab
        dataButton: dataTab
        selectedButtonSprite: "selected"
        deselectedButtonSprite: "deselected"
        Component.onCompleted: ActivePanel(false)
    }

    // Within the data tab: the information, or the edit form while editing.
    JR.ViewObject { id: editing; active: false }
    JR.ViewObject { id: scrollBarModel }
    JR.Button { id: editModel; onClicked: { info.LoadEditData(); editing.active = true } }
    JR.Button { id: saveModel; onClicked: edit.LoadNewInfo() }
    JR.ViewObject { id: savedBanner; active: false }
    // The column layouts follow their content by themselves.
    ReloadLayout { id: dataLayout; layout: panelRoot }
    ReloadLayout { id: guardianLayout; layout: panelRoot }
    InfoStudent {
        id: info
        viewObject: panelRoot
        layouts: [dataLayout, guardianLayout]
        scrollBar: scrollBarModel
        loadingIcon: guardianLoading.viewObject
    }
    EditInfoStudent {
        id: edit
        infoStudent: info
        confirmationText: savedBanner
        saveButton: saveModel
        alertPanel: alert.alertPanel
        onSaved: editing.active = false
        onLeft: editing.active = false
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    component TabButtonView: AbstractButton {
        id: tabButton
        property JR.Picture model
        property string glyph
        property string label
        readonly property bool selected: model.picture === "selected"
        Layout.fillWidth: true
        implicitHeight: Theme.touchTarget
        contentItem: RowLayout {
            spacing: 6
            Item { Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                text: tabButton.glyph
                font.family: Theme.iconFont
                font.pixelSize: 20
                color: tabButton.selected ? Theme.primary : Theme.iconMuted
            }
            Label {
                textFormat: Text.PlainText
                text: tabButton.label
                font.weight: tabButton.selected ? Font.Medium : Font.Normal
                color: tabButton.selected ? Theme.primary : Theme.textSecondary
            }
            Item { Layout.fillWidth: true }
        }
        background: Rectangle {
            color: Theme.surface
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 3
                color: tabButton.selected ? Theme.primary : Theme.none
            }
        }
    }

    component DataRow: Column {
        id: dataRow
        property string glyph
        property string label
        property string value
        width: parent ? parent.width : 0
        spacing: 2
        Row {
            spacing: 6
            Label { textFormat: Text.PlainText; text: dataRow.glyph; font.family: Theme.iconFont; font.pixelSize: 16; color: Theme.primary }
            Label { textFormat: Text.PlainText; text: dataRow.label; font.pixelSize: Theme.captionSize; color: Theme.textHint }
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            leftPadding: 22
            text: dataRow.value.length > 0 ? dataRow.value : "—"
            color: Theme.textBody
            wrapMode: Text.WordWrap
        }
    }

    component EditField: ColumnLayout {
        id: editField
        property JR.TextInput model
        property string label
        property string fieldName
        Layout.fillWidth: true
        spacing: 4
        Label { textFormat: Text.PlainText; text: editField.label; color: Theme.textSecondary; font.pixelSize: Theme.captionSize }
        TextArea {
            objectName: editField.fieldName
            Accessible.name: editField.label
            Layout.fillWidth: true
            implicitHeight: Math.max(Theme.touchTarget + 8, contentHeight + 24)
            wrapMode: TextEdit.Wrap
            leftPadding: 12
            text: editField.model.text
            enabled: saveModel.interactable
            onTextChanged: if (text !== editField.model.text) editField.model.text = text
            onActiveFocusChanged: if (activeFocus) KeepInView.follow(editScroll, this)
            background: Rectangle {
                radius: Theme.cornerRadius
                color: Theme.surface
                border.color: parent.activeFocus ? Theme.primary : Theme.entryBorder
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: studentTabs
            objectName: "studentTabs"
            Layout.fillWidth: true
            spacing: 0
            ToolButton {
                objectName: "studentBackButton"
                Accessible.name: "Volver a los cursos"
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                contentItem: Icon { text: "arrow_back"; color: Theme.primary }
                background: Rectangle { color: Theme.surface }
                onClicked: root.backRequested()
            }
            TabButtonView {
                objectName: "studentTab_messages"
                Accessible.name: "Mensajes con el apoderado"
                model: messagesTab
                glyph: "forum"
                label: "Mensajes"
                onClicked: tabs.ActivePanel(true)
            }
            TabButtonView {
                objectName: "studentTab_data"
                Accessible.name: "Datos del niño o niña"
                model: dataTab
                glyph: "badge"
                label: "Datos"
                onClicked: tabs.ActivePanel(false)
            }
        }

        // Messages with the guardian.
        Item {
            id: messagesHolder
            objectName: "studentMessages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: messagesArea.active

            Label {
                textFormat: Text.PlainText
                objectName: "studentMessagesHint"
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Aún no hay una conversación con el apoderado de " + info.studentTitle.text + "."
                color: Theme.textSecondary
            }
        }

        Rectangle {
            objectName: "studentSavedMessage"
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.bottomMargin: 0
            visible: savedBanner.active && infoArea.active
            implicitHeight: Theme.touchTarget
            radius: Theme.cornerRadius
            color: Theme.primarySoft
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                spacing: 8
                Icon { text: "check_circle"; color: Theme.primary }
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: "Datos guardados"; color: Theme.textStrong }
            }
        }

        // The child's information.
        Flickable {
            objectName: "studentInfo"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: infoArea.active && !editing.active
            clip: true
            contentWidth: width
            contentHeight: infoColumn.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { visible: scrollBarModel.active }

            ColumnLayout {
                id: infoColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 14

                RowLayout {
                    spacing: 14
                    Rectangle {
                        Layout.preferredWidth: 88
                        Layout.preferredHeight: 88
                        radius: 44
                        color: Theme.placeholder
                        clip: true
                        Label {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            visible: picture.status !== Image.Ready
                            text: "child_care"
                            font.family: Theme.iconFont
                            font.pixelSize: 44
                            color: Theme.iconPlaceholder
                        }
                        Image {
                            id: picture
                            objectName: "studentPicture"
                            anchors.fill: parent
                            source: info.profilePicture.picture
                            sourceSize.width: 176
                            sourceSize.height: 176
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            textFormat: Text.PlainText
                            objectName: "studentInfoName"
                            Layout.fillWidth: true
                            text: info.studentNameText.text
                            font.pixelSize: 19
                            font.weight: Font.Medium
                            color: Theme.textStrong
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "studentInfoBirth"
                            text: info.birthText.text.length > 0 ? "Nació el " + info.birthText.text : ""
                            color: Theme.textSecondary
                        }
                    }
                }

                Rectangle {
                    objectName: "studentGuardian"
                    Layout.fillWidth: true
                    implicitHeight: guardianColumn.implicitHeight + 24
                    radius: 14
                    color: Theme.primaryWash
                    ColumnLayout {
                        id: guardianColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 4
                        RowLayout {
                            Label { textFormat: Text.PlainText; text: "Apoderado"; font.pixelSize: Theme.captionSize; color: Theme.textHint }
                            LoadingIconView { id: guardianLoading; implicitWidth: 18; implicitHeight: 18 }
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "studentGuardianName"
                            Layout.fillWidth: true
                            text: info.guardianNameText.text
                            font.weight: Font.Medium
                            color: Theme.textStrong
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "studentGuardianPhone"
                            visible: text.length > 0
                            text: info.phoneText.text
                            color: Theme.textBody
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "studentGuardianEmail"
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: info.emailText.text
                            color: Theme.textBody
                            elide: Text.ElideRight
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: dataColumn.implicitHeight + 32
                    radius: 14
                    color: Theme.surface
                    border.color: Theme.cardBorder
                    Column {
                        id: dataColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        DataRow { objectName: "studentInfoRut"; glyph: "badge"; label: "RUT"; value: info.rutText.text }
                        DataRow { objectName: "studentInfoWithdraw"; glyph: "directions_walk"; label: "Retiro autorizado"; value: info.withdrawText.text }
                        DataRow { objectName: "studentInfoDiagnosis"; glyph: "medical_information"; label: "Diagnóstico"; value: info.diagnosisText.text }
                        DataRow { objectName: "studentInfoMedicine"; glyph: "medication"; label: "Medicamentos"; value: info.medicineText.text }
                        DataRow { objectName: "studentInfoAllergies"; glyph: "warning_amber"; label: "Alergias"; value: info.alergiesText.text }
                        DataRow { objectName: "studentInfoObservations"; glyph: "sticky_note_2"; label: "Observaciones"; value: info.observationText.text }
                        DataRow { objectName: "studentInfoInsurance"; glyph: "health_and_safety"; label: "Seguro escolar"; value: info.insuranceText.text }
                    }
                }

            }
        }

        // The edit control stays in reach below the information.
        Rectangle {
            Layout.fillWidth: true
            visible: infoArea.active && !editing.active
            implicitHeight: Theme.touchTarget + 24
            color: Theme.surface
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Button {
                id: editButton
                objectName: "editStudentButton"
                Accessible.name: "Editar los datos de " + info.studentTitle.text
                x: 16
                y: 12
                width: parent.width - 32
                implicitHeight: Theme.touchTarget
                enabled: editModel.interactable
                onClicked: editModel.click()
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: "Editar datos"
                    color: Theme.textOnPrimary
                    font.weight: Font.Medium
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: Theme.cornerRadius
                    color: editButton.down ? Theme.primaryPressed : Theme.primary
                }
            }
        }

        // The edit form; its inputs stay above the touch keyboard.
        Flickable {
            id: editScroll
            objectName: "studentEditForm"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: editArea.active && editing.active
            clip: true
            contentWidth: width
            contentHeight: editColumn.implicitHeight + 32
            bottomMargin: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: editColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                Label {
                    textFormat: Text.PlainText
                    objectName: "studentEditName"
                    Layout.fillWidth: true
                    text: edit.studentNameText.text + (edit.birthText.text.length > 0
                                                       ? " · " + edit.birthText.text : "")
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Medium
                    color: Theme.textStrong
                    wrapMode: Text.WordWrap
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Apoderado: " + edit.guardianNameText.text
                          + (edit.phoneText.text.length > 0 ? " · " + edit.phoneText.text : "")
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                }
                EditField { fieldName: "editWithdrawInput"; label: "Retiro autorizado"; model: edit.withdrawInput }
                EditField { fieldName: "editDiagnosisInput"; label: "Diagnóstico"; model: edit.diagnosisInput }
                EditField { fieldName: "editMedicineInput"; label: "Medicamentos"; model: edit.medicineInput }
                EditField { fieldName: "editAllergiesInput"; label: "Alergias"; model: edit.alergiesInput }
                EditField { fieldName: "editObservationInput"; label: "Observaciones"; model: edit.observationInput }
                EditField { fieldName: "editInsuranceInput"; label: "Seguro escolar"; model: edit.insuranceInput }

            }
        }

        // Saving stays in reach above the keyboard.
        Rectangle {
            Layout.fillWidth: true
            visible: editArea.active && editing.active
            implicitHeight: Theme.touchTarget + 24
            color: Theme.surface
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 12
                Button {
                    objectName: "cancelEditStudentButton"
                    Accessible.name: "Volver a la ficha sin guardar"
                    Layout.fillWidth: true
                    implicitHeight: Theme.touchTarget
                    flat: true
                    text: "Volver"
                    onClicked: edit.Back()
                }
                Button {
                    id: saveButton
                    objectName: "saveStudentButton"
                    Accessible.name: "Guardar los datos"
                    Layout.fillWidth: true
                    implicitHeight: Theme.touchTarget
                    enabled: saveModel.interactable
                    onClicked: saveModel.click()
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: saveModel.interactable ? "Guardar" : "Guardando…"
                        color: Theme.textOnPrimary
                        font.weight: Font.Medium
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: Theme.cornerRadius
                        color: !saveButton.enabled ? Theme.primaryDisabled
                                                   : saveButton.down ? Theme.primaryPressed : Theme.primary
                    }
                }
            }
        }
    }

    QuestionDialog {
        objectName: "discardStudentEditsQuestion"
        question: edit.discardQuestion
        confirmText: "Descartar"
        cancelText: "Seguir editando"
        onConfirmed: edit.DiscardEdits()
        onCancelled: edit.KeepEditing()
    }

    AlertPanelView {
        id: alert
        anchors.fill: parent
    }
}
