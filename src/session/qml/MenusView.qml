import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session

// The side menu, the bottom menu and the touch catcher behind them. Controls of the scene go
// into `sideMenuContent` and `bottomMenuContent`; they call `menusManager`.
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
        color: "black"
        opacity: root.sideMenuOpen || root.bottomMenuOpen ? 0.32 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    MouseArea {
        objectName: "closePanelDetector"
        anchors.fill: parent
        enabled: detector.enabled
        visible: detector.enabled
        onClicked: menus.HideAllMenus()
    }

    Pane {
        id: sideMenu
        objectName: "sideMenu"
        width: Math.min(root.width * 0.8, 320)
        height: root.height
        x: root.sideMenuOpen ? 0 : -width
        visible: x > -width
        Material.elevation: 16
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        ColumnLayout {
            id: sideColumn
            width: parent.width
            spacing: 0
        }
    }

    Pane {
        id: bottomMenu
        objectName: "bottomMenu"
        width: root.width
        y: root.bottomMenuOpen ? root.height - height : root.height
        visible: y < root.height
        Material.elevation: 16
        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

        ColumnLayout {
            id: bottomColumn
            width: parent.width
            spacing: 0
        }
    }
}
