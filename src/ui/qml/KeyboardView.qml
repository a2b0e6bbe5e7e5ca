import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR
import Jardin.Ui

// The in-app on-screen keyboard with its lower-case, upper-case and symbol layouts. The scene
// hands `keyboardObject` to its AppSceneManager as `mobileKeyboard`.
Pane {
    id: root

    readonly property JR.ViewObject keyboardObject: kbObject
    readonly property KeyboardScript keyboard: kbScript

    objectName: "mobileKeyboard"
    visible: kbObject.active
    width: parent ? parent.width : 360
    x: dragHandler.position.x
    y: dragHandler.position.y
    padding: 4
    // The shadow's layer only while shown: an enabled layer is built even for a hidden item.
    Material.elevation: kbObject.active ? 8 : 0
    Component.onCompleted: dragHandler.position = Qt.point(0, parent ? parent.height - height : 0)

    JR.ViewObject {
        id: kbObject
        active: false
    }
    KeyboardScript {
        id: kbScript
        viewObject: kbObject
        engLayoutSml: JR.ViewObject { id: smallLayout }
        engLayoutBig: JR.ViewObject { id: bigLayout; active: false }
        symbLayout: JR.ViewObject { id: symbolLayout; active: false }
    }
    KeyboardDragHandler {
        id: dragHandler
    }

    // The keys exist only while the keyboard is shown. They are loaded by URL: their layouts need
    // QtQuick.Layouts, which the first frame does without.
    contentItem: Loader {
        id: keys
        function follow() {
            if (kbObject.active)
                setSource("KeyboardKeys.qml", {
                    keyboard: kbScript,
                    keyboardObject: kbObject,
                    smallLayout: smallLayout,
                    bigLayout: bigLayout,
                    symbolLayout: symbolLayout,
                    dragHandler: dragHandler,
                    dragArea: root.parent
                })
            else
                source = ""
        }
        Component.onCompleted: follow()
        Connections {
            target: kbObject
            function onActiveChanged() { keys.follow() }
        }
    }
}
