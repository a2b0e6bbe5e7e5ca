import QtQuick
import Jardin.Runtime as JR
import Jardin.Ui

// The in-app on-screen keyboard with its lower-case, upper-case and symbol layouts. The scene
// hands `keyboardObject` to its AppSceneManager as `mobileKeyboard`.
Item {
    id: root

    readonly property JR.ViewObject keyboardObject: kbObject
    readonly property KeyboardScript keyboard: kbScript
    // Set once the keyboard has first been placed along the bottom; it stays where it is dragged.
    property bool placed: false

    objectName: "mobileKeyboard"
    visible: kbObject.active
    width: parent ? parent.width : 360
    height: keys.height
    x: dragHandler.position.x
    y: dragHandler.position.y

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

    // The pane and its keys exist only while the keyboard is shown. They are loaded by URL: the
    // pane's control and the keys' layouts are QML the first frame does without.
    Loader {
        id: keys
        width: parent.width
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
        onLoaded: {
            if (!root.placed && root.parent) {
                root.placed = true
                dragHandler.position = Qt.point(0, root.parent.height - item.height)
            }
        }
        Component.onCompleted: follow()
        Connections {
            target: kbObject
            function onActiveChanged() { keys.follow() }
        }
    }
}
