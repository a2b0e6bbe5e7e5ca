import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR

// A panel that slides up from the bottom edge while its animator's "active" is true. The scene
// hands `panelAnimator` to its PanelNavigationManager as `bottomPanel`.
Pane {
    id: root

    readonly property JR.Animator panelAnimator: animator
    readonly property bool open: animator.parameters.active === true

    objectName: "bottomPanel"
    width: parent ? parent.width : 360
    y: parent ? (open ? parent.height - height : parent.height) : 0
    visible: open || y < (parent ? parent.height : 0)
    Material.elevation: 8

    Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    JR.Animator {
        id: animator
    }
}
