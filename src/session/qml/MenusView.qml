import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui

// The side menu (a drawer from the left), the bottom menu (a sheet) and the touch catcher behind
// them. Controls of the frame go into `sideMenuContent` and `bottomMenuContent`; they call
// `menusManager`. Menus slide only when they open or close, never when the frame is resized.
Item {
    id: root

    readonly property MenusManager menusManager: menus
    property alias sideMenuContent: sideColumn.data
    property alias bottomMenuContent: bottomColumn.data
    readonly property bool sideMenuOpen: sideAnim.parameters.active === true
    readonly property bool bottomMenuOpen: bottomAnim.parameters.active === true

    z: 50

    MenusManager {
        id: menus
        sideMenuAnim: JR.Animator { id: sideAnim }
        bottomMenuAnim: JR.Animator { id: bottomAnim }
        closePanelDetector: JR.Picture { id: detector; enabled: false }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.menuScrim
        opacity: root.sideMenuOpen || root.bottomMenuOpen ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    MouseArea {
        objectName: "closePanelDetector"
        Accessible.name: "Cerrar menú"
        anchors.fill: parent
        enabled: detector.enabled
        visible: detector.enabled
        onClicked: menus.HideAllMenus()
    }

    Rectangle {
        id: sideMenu
        objectName: "sideMenu"
        width: Math.min(root.width * 0.82, 320)
        height: root.height
        x: -width
        visible: x > -width
        color: Theme.surfaceRaised
        radius: 16

        // Square inner edge, rounded outer edge, and a soft shadow line.
        Rectangle { width: 16; height: parent.height; color: parent.color }
        Rectangle { x: parent.width; width: 2; height: parent.height; color: Theme.shadow }

        MouseArea { anchors.fill: parent }  // taps between entries stay in the menu

        ColumnLayout {
            id: sideColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 2
        }

        states: State {
            when: root.sideMenuOpen
            PropertyChanges { target: sideMenu; x: 0 }
        }
        transitions: Transition {
            NumberAnimation { property: "x"; duration: 220; easing.type: Easing.OutCubic }
        }
    }

    Rectangle {
        id: bottomMenu
        objectName: "bottomMenu"
        width: root.width
        height: bottomColumn.implicitHeight + 32
        y: root.height
        visible: y < root.height
        color: Theme.surfaceRaised
        radius: 24

        Rectangle { y: parent.height - 24; width: parent.width; height: 24; color: parent.color }

        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: bottomColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            anchors.topMargin: 12
            spacing: 2
        }

        states: State {
            when: root.bottomMenuOpen
            PropertyChanges { target: bottomMenu; y: root.height - bottomMenu.height }
        }
        transitions: Transition {
            NumberAnimation { property: "y"; duration: 220; easing.type: Easing.OutCubic }
        }
    }
}
