import QtQuick
import Jardin.Runtime as JR
import Jardin.Session

// A panel that runs `events` (a function or a list of functions) after each change of its
// visibility.
Item {
    id: root

    readonly property ContentPanelObject panelObject: panel
    property alias panelID: panel.panelID
    property alias events: panel.events
    property alias active: panelRoot.active

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    ContentPanelObject {
        id: panel
        viewObject: panelRoot
    }
}
