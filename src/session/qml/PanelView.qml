import QtQuick
import Jardin.Runtime as JR
import Jardin.Session

// A full-screen panel; the navigation shows it through `panelObject`.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    property alias panelID: panel.panelID
    property alias active: panelRoot.active

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    PanelObject {
        id: panel
        viewObject: panelRoot
    }
}
