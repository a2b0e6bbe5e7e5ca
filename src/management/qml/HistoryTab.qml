import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Management

// One history: the list of what was sent, and for the tapped entry a details sheet with the
// details text, the receivers, the preview and the delete control with its confirmation.
Item {
    id: root

    required property GenericTeacherPanelManager history
    required property string kindName         // "publicación", "evento"
    required property string emptyText
    required property string confirmText
    required property string doneText
    required property JR.Container entries
    required property JR.Container preview
    required property JR.TextLabel detailsText
    required property JR.TextLabel receiversText
    required property DeleteManagementElementManager deleter
    required property JR.ViewObject confirmPanel
    required property JR.ViewObject feedbackPanel
    required property JR.Button confirmButton
    property Component previewDelegate
    property bool loaded: false

    property bool sheetOpen: false

    // A filled red button: the destructive action.
    component DangerButton: Button {
        id: danger
        Layout.preferredHeight: Theme.touchTarget
        contentItem: Label {
            textFormat: Text.PlainText
            text: danger.text
            font.bold: true
            color: Theme.textOnPrimary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: danger.enabled ? Theme.error : Theme.iconDisabled
            opacity: danger.down ? 0.8 : 1
        }
    }

    // The deleted item's details go with it; the list is being built again.
    Connections {
        target: root.deleter
        function onElementDeleted() {
            root.sheetOpen = false
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ListView {
        id: list
        objectName: root.objectName + "List"
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 8
        spacing: 6
        model: root.entries.model
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            id: entryRow
            required property HistoryListElementPrefab object
            required property int index
            objectName: root.objectName + "Entry" + index
            Accessible.name: "Ver detalles: " + object.elementTitle.text
            width: ListView.view.width - 24
            x: 12
            height: Math.max(Theme.touchTarget + 8, entryText.implicitHeight + 24)
            background: Rectangle {
                radius: 10
                color: entryRow.object.selected ? Theme.primarySoft : Theme.surface
                border.color: entryRow.object.selected ? Theme.primary : Theme.cardBorder
            }
            contentItem: RowLayout {
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    id: entryText
                    Layout.fillWidth: true
                    text: entryRow.object.elementTitle.text
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    color: Theme.textBody
                }
                AlertDot {
                    model: entryRow.object.redCircle
                }
                Icon {
                    text: "chevron_right"
                    color: Theme.iconMuted
                }
            }
            onClicked: {
                entryRow.object.OnElementClicked()
                root.sheetOpen = true
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 64
        visible: root.loaded && list.count === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.emptyText
        color: Theme.textSecondary
    }

    // The details sheet.
    Rectangle {
        anchors.fill: parent
        visible: root.sheetOpen
        color: Theme.scrimLight
        MouseArea { anchors.fill: parent; onClicked: root.sheetOpen = false }
    }
    Rectangle {
        id: sheet
        objectName: root.objectName + "Details"
        visible: root.sheetOpen
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height * 0.85
        radius: 16
        color: Theme.surface
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Detalles"
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Medium
                    color: Theme.textStrong
                }
                ToolButton {
                    objectName: root.objectName + "CloseDetails"
                    Accessible.name: "Cerrar detalles"
                    implicitWidth: Theme.touchTarget
                    implicitHeight: Theme.touchTarget
                    contentItem: Icon { text: "close"; color: Theme.iconMenu; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: root.sheetOpen = false
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: detailsColumn.implicitHeight
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: detailsColumn
                    width: parent.width
                    spacing: 8
                    LoadingIconView {
                        objectName: root.objectName + "DetailsLoading"
                        Layout.alignment: Qt.AlignHCenter
                        active: root.history.detailsLoading
                    }
                    ColumnLayout {
                        objectName: root.objectName + "DetailsFailed"
                        Layout.fillWidth: true
                        visible: root.history.detailsFailed
                        spacing: 8
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "No se pudieron cargar los detalles. Revisa tu conexión e inténtalo de nuevo."
                            wrapMode: Text.WordWrap
                            color: Theme.textBody
                        }
                        Button {
                            objectName: root.objectName + "RetryDetails"
                            Accessible.name: "Reintentar cargar los detalles"
                            Layout.alignment: Qt.AlignRight
                            implicitHeight: Theme.touchTarget
                            text: "Reintentar"
                            onClicked: root.history.RetryDetails()
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: root.objectName + "DetailsText"
                        Layout.fillWidth: true
                        text: root.detailsText.text
                        wrapMode: Text.WordWrap
                        color: Theme.textBody
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Destinatarios"
                        font.weight: Font.Medium
                        color: Theme.textStrong
                        visible: root.receiversText.text !== ""
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: root.objectName + "Receivers"
                        Layout.fillWidth: true
                        text: root.receiversText.text.trim()
                        wrapMode: Text.WordWrap
                        color: Theme.textSecondary
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Vista previa"
                        font.weight: Font.Medium
                        color: Theme.textStrong
                        visible: !root.history.detailsLoading && !root.history.detailsFailed
                    }
                    Repeater {
                        model: root.preview.model
                        delegate: Loader {
                            required property QtObject object
                            Layout.fillWidth: true
                            property QtObject previewObject: object
                            sourceComponent: root.previewDelegate
                        }
                    }
                }
            }

            DangerButton {
                objectName: root.objectName + "DeleteButton"
                Accessible.name: "Eliminar " + root.kindName
                Layout.fillWidth: true
                text: "Eliminar " + root.kindName
                enabled: root.deleter.canDelete
                onClicked: root.confirmPanel.active = true
            }
        }
    }

    // The confirmation dialog.
    Rectangle {
        objectName: root.objectName + "ConfirmScrim"
        anchors.fill: parent
        visible: root.confirmPanel.active
        color: Theme.scrim
        MouseArea { anchors.fill: parent }
        Rectangle {
            objectName: root.objectName + "ConfirmPanel"
            anchors.centerIn: parent
            width: parent.width - 48
            height: confirmColumn.implicitHeight + 32
            radius: 16
            color: Theme.surface
            ColumnLayout {
                id: confirmColumn
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.confirmText
                    wrapMode: Text.WordWrap
                    color: Theme.textBody
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: root.objectName + "DeleteFailed"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: root.deleter.failureText
                    wrapMode: Text.WordWrap
                    color: Theme.error
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    Button {
                        objectName: root.objectName + "CancelDelete"
                        Accessible.name: "Cancelar"
                        flat: true
                        text: "Cancelar"
                        Layout.preferredHeight: Theme.touchTarget
                        enabled: root.confirmButton.interactable
                        onClicked: root.confirmPanel.active = false
                    }
                    DangerButton {
                        objectName: root.objectName + "ConfirmDelete"
                        Accessible.name: "Confirmar eliminación"
                        text: "Eliminar"
                        Layout.preferredWidth: 120
                        enabled: root.confirmButton.interactable && root.deleter.canDelete
                        onClicked: root.deleter.OnDeleteElementClicked()
                    }
                }
            }
        }
    }

    // The feedback of a done deletion, shown until the scene reloads.
    Rectangle {
        objectName: root.objectName + "DeletedFeedback"
        anchors.fill: parent
        visible: root.feedbackPanel.active
        color: Theme.scrim
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width - 48
            height: 120
            radius: 16
            color: Theme.surface
            ColumnLayout {
                anchors.centerIn: parent
                Icon { Layout.alignment: Qt.AlignHCenter; text: "check_circle"; color: Theme.primary; font.pixelSize: Theme.iconSizeLarge }
                Label {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: root.doneText
                    color: Theme.textBody
                }
            }
        }
    }
}
