import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Audience
import Jardin.Ui

// One filter as an on/off chip: its label, a red dot and a red circle.
AbstractButton {
    id: root

    required property FilterTogleObject filter
    required property int index

    objectName: "filterToggle_" + index
    visible: filter.active
    checkable: true
    checked: filter.filterToggle.isOn
    onToggled: filter.filterToggle.isOn = checked
    implicitHeight: Theme.touchTarget
    implicitWidth: chipRow.implicitWidth + 24
    Accessible.role: Accessible.CheckBox
    Accessible.name: "Filtro " + filter.filterNameTMP.text
    Accessible.checked: checked

    background: Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: height / 2
        color: root.checked ? Theme.primarySoft : Theme.surface
        border.color: root.checked ? Theme.primary : Theme.divider
        border.width: 1
    }

    contentItem: Row {
        id: chipRow
        spacing: 6
        leftPadding: 12
        rightPadding: 12

        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: root.checked
            text: "\ue5ca"
            font.family: Theme.iconFont
            font.pixelSize: 18
            color: Theme.primary
        }
        Label {
            textFormat: Text.PlainText
            objectName: "filterName_" + root.index
            anchors.verticalCenter: parent.verticalCenter
            text: root.filter.filterNameTMP.text
            color: root.checked ? Theme.textStrong : Theme.textBody
        }
        Rectangle {
            objectName: "filterRedDot_" + root.index
            anchors.verticalCenter: parent.verticalCenter
            visible: root.filter.redDot.active
            width: 10
            height: 10
            radius: 5
            color: Theme.alertDot
        }
        Rectangle {
            objectName: "filterRedCircle_" + root.index
            anchors.verticalCenter: parent.verticalCenter
            visible: root.filter.redCircle ? root.filter.redCircle.active : false
            width: 12
            height: 12
            radius: 6
            color: Theme.none
            border.color: Theme.alertDot
            border.width: 2
        }
    }
}
