import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// The in-app on-screen keyboard with its lower-case, upper-case and symbol layouts. The scene
// hands `keyboardObject` to its AppSceneManager as `mobileKeyboard`.
Pane {
    id: root

    readonly property JR.ViewObject keyboardObject: kbObject
    readonly property KeyboardScript keyboard: kbScript

    readonly property var smallRows: ["qwertyuiop", "asdfghjklñ", "zxcvbnm"]
    readonly property var bigRows: ["QWERTYUIOP", "ASDFGHJKLÑ", "ZXCVBNM"]
    readonly property var symbolRows: ["1234567890", "@#$%&-+()/", "*\"':;!?,."]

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

    component KeyButton: Button {
        flat: true
        padding: 0
        implicitWidth: 32
        implicitHeight: 48
        Layout.fillWidth: true
        Layout.preferredHeight: 48
    }

    component KeyRows: ColumnLayout {
        id: rowsOf
        property var rows: []
        signal typed(string key)
        spacing: 0
        Repeater {
            model: rowsOf.rows
            RowLayout {
                required property string modelData
                spacing: 0
                Layout.fillWidth: true
                Repeater {
                    model: Array.from(modelData)
                    KeyButton {
                        required property string modelData
                        objectName: "key_" + modelData
                        text: modelData
                        onClicked: rowsOf.typed(modelData)
                    }
                }
            }
        }
    }

    // The keys exist only while the keyboard is shown.
    contentItem: Loader {
        active: kbObject.active
        sourceComponent: Component {
            ColumnLayout {
                width: parent.width
                spacing: 0

                Rectangle {
                    objectName: "keyboardDragHandle"
                    color: Theme.none
                    Layout.fillWidth: true
                    Layout.preferredHeight: 24

                    Rectangle {
                        anchors.centerIn: parent
                        width: 40
                        height: 4
                        radius: 2
                        color: Material.hintTextColor
                    }
                    MouseArea {
                        objectName: "keyboardDragArea"
                        anchors.fill: parent
                        anchors.margins: -12
                        onPositionChanged: mouse => {
                            const p = mapToItem(root.parent, mouse.x, mouse.y)
                            dragHandler.OnDrag(Qt.point(p.x, p.y))
                        }
                    }
                }

                KeyRows {
                    rows: root.smallRows
                    visible: smallLayout.active
                    Layout.fillWidth: true
                    onTyped: key => kbScript.alphabetFunction(key)
                }
                KeyRows {
                    rows: root.bigRows
                    visible: bigLayout.active
                    Layout.fillWidth: true
                    onTyped: key => kbScript.alphabetFunction(key)
                }
                KeyRows {
                    rows: root.symbolRows
                    visible: symbolLayout.active
                    Layout.fillWidth: true
                    onTyped: key => kbScript.alphabetFunction(key)
                }

                RowLayout {
                    spacing: 0
                    Layout.fillWidth: true

                    KeyButton {
                        objectName: "keyShift"
                        text: "\ue5d8"
                        font.family: Theme.iconFont
                        Accessible.name: "Mayúsculas"
                        onClicked: kbScript.ShowLayout(bigLayout.active ? smallLayout : bigLayout)
                    }
                    KeyButton {
                        objectName: "keySymbols"
                        text: symbolLayout.active ? "abc" : "?123"
                        onClicked: kbScript.ShowLayout(symbolLayout.active ? smallLayout : symbolLayout)
                    }
                    KeyButton {
                        objectName: "keySpace"
                        text: "espacio"
                        Layout.preferredWidth: 160
                        onClicked: kbScript.alphabetFunction(" ")
                    }
                    KeyButton {
                        objectName: "keyBackspace"
                        text: "\ue14a"
                        font.family: Theme.iconFont
                        Accessible.name: "Borrar"
                        onClicked: kbScript.BackSpace()
                    }
                    KeyButton {
                        objectName: "keyClose"
                        text: "\ue31c"
                        font.family: Theme.iconFont
                        Accessible.name: "Cerrar teclado"
                        onClicked: kbObject.active = false
                    }
                }
            }
        }
    }
}
