import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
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
            height: row.implicitHeight + 16
            radius: Theme.cornerRadius
            color: Theme.snackbar

            RowLayout {
                id: row
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                spacing: 8

                Label {
                    objectName: "alertPanelText"
                    Layout.fillWidth: true
                    text: description.text
                    wrapMode: Text.Wrap
                    color: Theme.textOnPrimary
                }
                ToolButton {
                    objectName: "alertPanelClose"
                    Accessible.name: "Cerrar aviso"
                    Layout.preferredWidth: Theme.touchTarget
                    Layout.preferredHeight: Theme.touchTarget
                    contentItem: Icon { text: "close"; color: Theme.textOnPrimary }
                    onClicked: component.HideAlertPanel()
                }
            }
        }
    }
}
