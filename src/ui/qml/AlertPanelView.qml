import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR
import Jardin.Ui

// A snackbar along the bottom edge that shows the alert panel's message, `bottomInset` above the
// bottom of its area.
Item {
    id: root

    readonly property AlertPanel alertPanel: component
    property alias warningTime: component.warningTime
    property real bottomInset: 12
    readonly property bool shown: animator.parameters.active === true

    z: 100

    AlertPanel {
        id: component
        alertPanelDescTMP: JR.TextLabel { id: description }
        panelAnimator: JR.Animator { id: animator }
    }

    // The card exists only while it is shown: a scene's first frame lays out no hidden alert.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        y: root.height - height - root.bottomInset
        active: root.shown
        sourceComponent: Rectangle {
            objectName: "alertPanel"
            height: Math.max(message.implicitHeight, close.height) + 16
            radius: Theme.cornerRadius
            color: Theme.snackbar

            Label {
                textFormat: Text.PlainText
                id: message
                objectName: "alertPanelText"
                x: 16
                y: Math.round((parent.height - height) / 2)  // on whole pixels, as a layout places it
                width: close.x - 8 - x
                text: description.text
                wrapMode: Text.Wrap
                color: Theme.textOnPrimary
            }
            ToolButton {
                id: close
                objectName: "alertPanelClose"
                Accessible.name: "Cerrar aviso"
                x: parent.width - width - 4
                y: Math.round((parent.height - height) / 2)
                width: Theme.touchTarget
                height: Theme.touchTarget
                contentItem: Icon { text: "close"; color: Theme.textOnPrimary }
                onClicked: component.HideAlertPanel()
            }
        }
    }
}
