import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Audience
import Jardin.Ui

// The filters as one drop-down (TeacherFiltersManager in drop-down mode): its open list has one
// row per option, with the red dot the manager gives it while the list is open.
ComboBox {
    id: combo

    required property TeacherFiltersManager manager
    required property JR.Dropdown dropdown
    // The rows of the open list (the manager's `contentDropdown`).
    required property JR.Container rows
    property string placeholder: "Elige un filtro"

    model: dropdown.options
    currentIndex: dropdown.options.length > 0 ? dropdown.value : -1
    displayText: currentIndex >= 0 ? currentText : placeholder
    onActivated: index => dropdown.value = index
    Accessible.name: "Filtro"

    popup: Popup {
        y: combo.height
        width: combo.width
        height: Math.min(rowsList.contentHeight, 5 * Theme.touchTarget)
        padding: 0
        onOpened: combo.manager.OnSelectDropdown()

        background: Rectangle {
            color: Theme.surface
            border.color: Theme.cardBorder
            radius: 4
        }

        contentItem: ListView {
            id: rowsList
            objectName: "contentDropdown"
            Accessible.name: "Opciones de filtro"
            clip: true
            model: combo.rows.model
            delegate: ItemDelegate {
                required property FilterTogleObject object
                required property int index

                objectName: "dropdownRow_" + index
                width: ListView.view.width
                height: Theme.touchTarget
                visible: object.active
                text: object.filterNameTMP.text
                highlighted: index === combo.dropdown.value
                Accessible.name: text
                onClicked: {
                    combo.dropdown.value = index
                    combo.popup.close()
                }

                Rectangle {
                    objectName: "dropdownRedDot_" + parent.index
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: parent.object.redDot.active
                    width: 10
                    height: 10
                    radius: 5
                    color: Theme.alertDot
                }
            }
        }
    }
}
