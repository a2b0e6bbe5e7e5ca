import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Audience
import Jardin.Ui

// The receivers sheet: the filters (toggles, or one drop-down), the receivers they yield and the
// receivers chosen for what is being written. Authoring screens read `selectedList`.
Item {
    id: root

    property alias filterType: manager.filterType
    readonly property TeacherFiltersManager filtersManager: manager
    readonly property ReceiversList availableList: available
    readonly property ReceiversList selectedList: selected
    readonly property bool dropdownMode: manager.filterType === TeacherFiltersManager.DROPDOWN

    implicitWidth: 360
    implicitHeight: 640

    JR.Container {
        id: toggles
    }
    JR.Container {
        id: availableEntries
    }
    JR.Container {
        id: selectedEntries
    }
    JR.Container {
        id: dropdownRows
    }
    JR.Dropdown {
        id: dropdownObject
    }
    ReceiversList {
        id: available
        receiverElementsParent: availableEntries
    }
    ReceiversList {
        id: selected
        receiverElementsParent: selectedEntries
    }
    TeacherFiltersManager {
        id: manager
        filterTogleParent: toggles
        receiversListDeselected: available
        receiversListSelected: selected
        dropdown: dropdownObject
        contentDropdown: dropdownRows
        loadingIcon: loading.viewObject
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Label {
            textFormat: Text.PlainText
            text: "Destinatarios"
            font.pixelSize: 20
            font.bold: true
            color: Theme.textStrong
        }


        // At most two rows of filters; more scroll.
        Flickable {
            objectName: "filterToggles"
            Accessible.name: "Filtros"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(togglesFlow.implicitHeight, 2 * Theme.touchTarget + 4)
            visible: !root.dropdownMode
            clip: true
            contentHeight: togglesFlow.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Flow {
                id: togglesFlow
                width: parent.width
                spacing: 4

                Repeater {
                    model: toggles.model
                    delegate: FilterToggleView {
                        required property FilterTogleObject object
                        filter: object
                    }
                }
            }
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        FilterDropdownView {
            objectName: "filterDropdown"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.touchTarget
            visible: root.dropdownMode
            manager: manager
            dropdown: dropdownObject
            rows: dropdownRows
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Button {
                id: refreshButton
                objectName: "refreshReceiversButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.touchTarget
                text: "Buscar destinatarios"
                Accessible.name: text
                onClicked: manager.OnRefreshListClicked()
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: refreshButton.text
                    font.bold: true
                    color: Theme.textOnPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 4
                    color: refreshButton.down ? Theme.primaryDisabled : Theme.primary
                }
            }
            LoadingIconView {
                id: loading
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
            }
        }

        Label {
            textFormat: Text.PlainText
            text: "Disponibles (" + availableEntries.count + ")"
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        ReceiversListView {
            objectName: "availableReceivers"
            listName: "available"
            entries: availableEntries
            emptyText: "Elige filtros y busca destinatarios"
            accessibleName: "Destinatarios disponibles"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            MoveButton {
                objectName: "selectReceiversButton"
                glyph: "\ue5db"
                text: "Elegir"
                Accessible.name: "Elegir los destinatarios marcados"
                onClicked: manager.SelectReceivers()
            }
            MoveButton {
                objectName: "selectAllReceiversButton"
                glyph: "\ue877"
                text: "Todos"
                Accessible.name: "Elegir todos los destinatarios"
                onClicked: manager.SelectAllReceivers()
            }
            MoveButton {
                objectName: "deselectReceiversButton"
                glyph: "\ue5d8"
                text: "Quitar"
                Accessible.name: "Quitar los destinatarios marcados"
                onClicked: manager.DeselectReceivers()
            }
            MoveButton {
                objectName: "deselectAllReceiversButton"
                glyph: "\ue14c"
                text: "Ninguno"
                Accessible.name: "Quitar todos los destinatarios"
                onClicked: manager.DeselectAllReceivers()
            }
        }

        Label {
            textFormat: Text.PlainText
            text: "Elegidos (" + selectedEntries.count + ")"
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        ReceiversListView {
            objectName: "selectedReceivers"
            listName: "selected"
            entries: selectedEntries
            emptyText: "Aún no eliges destinatarios"
            accessibleName: "Destinatarios elegidos"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    component MoveButton: Button {
        id: moveButton

        property string glyph

        Layout.fillWidth: true
        Layout.preferredHeight: Theme.touchTarget
        flat: true
        font.pixelSize: 13
        contentItem: Row {
            spacing: 2
            Label {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: moveButton.glyph
                font.family: Theme.iconFont
                font.pixelSize: 18
                color: Theme.primary
            }
            Label {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: moveButton.text
                font: moveButton.font
                color: Theme.primary
            }
        }
    }

    component ReceiversListView: Rectangle {
        id: listFrame

        property JR.Container entries
        property string listName
        property string emptyText
        property string accessibleName

        color: Theme.surface
        border.color: Theme.cardBorder
        radius: 8
        clip: true

        ListView {
            id: list
            objectName: listFrame.objectName + "List"
            Accessible.name: listFrame.accessibleName
            anchors.fill: parent
            anchors.margins: 1
            model: listFrame.entries ? listFrame.entries.model : null
            delegate: ReceiverEntryView {
                required property ReceiverObject object
                entry: object
                listName: listFrame.listName
                width: ListView.view.width
            }
            ScrollBar.vertical: ScrollBar {}
        }

        Label {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: list.count === 0
            text: listFrame.emptyText
            color: Theme.textHint
        }
    }
}
