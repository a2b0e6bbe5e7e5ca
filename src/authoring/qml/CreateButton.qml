import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// The create button of a form: its label and state come from the component's button; while it
// is not interactable a spinner shows that the request is on its way.
Button {
    id: root
    property JR.Button model
    readonly property bool busy: model ? !model.interactable : false
    Accessible.name: model ? model.label : ""
    implicitHeight: Theme.touchTarget + 8
    enabled: !busy
    background: Rectangle {
        radius: Theme.cornerRadius
        color: !root.enabled ? Theme.primaryDisabled
             : root.down ? Theme.primaryPressed : Theme.primary
    }
    contentItem: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        BusyIndicator {
            visible: root.busy
            running: visible
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            Material.accent: Theme.textOnPrimary
        }
        Label {
            textFormat: Text.PlainText
            text: root.model ? root.model.label : ""
            color: Theme.textOnPrimary
            font.weight: Font.Medium
        }
        Item { Layout.fillWidth: true }
    }
    onClicked: if (model) model.click()
}
