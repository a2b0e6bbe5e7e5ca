import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// A snackbar along the bottom edge that shows the alert panel's message.
Item {
    id: root

    readonly property AlertPanel alertPanel: component
    property alias warningTime: component.warningTime
    readonly property bool shown: animator.parameters.active === true

    z: 100

    AlertPanel {
        id: component
        alertPanelDescTMP: JR.TextLabel { id: description }
        panelAnimator: JR.Animator { id: animator }
    }

    Pane {
        id: card
        objectName: "alertPanelCard"
        width: Math.min(root.width - 32, 560)
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.shown ? root.height - height - 16 : root.height + 8
        opacity: root.shown ? 1 : 0
        visible: opacity > 0
        padding: 8
        leftPadding: 16
        Material.elevation: 6
        Material.background: Theme.snackbar
        Material.theme: Material.Dark

        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 200 } }

        RowLayout {
            width: parent.width
            spacing: 8

            Label {
                objectName: "alertPanelText"
                text: description.text
                wrapMode: Text.Wrap
                color: "white"
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "alertPanelCloseButton"
                text: "\ue5cd"
                font.family: "Material Icons"
                font.pixelSize: 24
                Accessible.name: "Cerrar aviso"
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                onClicked: component.HideAlertPanel()
            }
        }
    }
}
