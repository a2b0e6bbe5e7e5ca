import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// The in-app keyboard's pane with its keys in the lower-case, upper-case and symbol layouts,
// made by KeyboardView while it is shown.
Pane {
    id: root

    required property KeyboardScript keyboard
    required property JR.ViewObject keyboardObject
    required property JR.ViewObject smallLayout
    required property JR.ViewObject bigLayout
    required property JR.ViewObject symbolLayout
    required property KeyboardDragHandler dragHandler
    // The keyboard's parent, where a drag's position is taken.
    required property Item dragArea

    readonly property var smallRows: ["qwertyuiop", "asdfghjklñ", "zxcvbnm"]
    readonly property var bigRows: ["QWERTYUIOP", "ASDFGHJKLÑ", "ZXCVBNM"]
    readonly property var symbolRows: ["1234567890", "@#$%&-+()/", "*\"':;!?,."]

    padding: 4
    Material.elevation: 8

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
                id: keyRow
                required property string modelData
                spacing: 0
                Layout.fillWidth: true
                Repeater {
                    model: Array.from(keyRow.modelData)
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

    contentItem: ColumnLayout {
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
                    const p = mapToItem(root.dragArea, mouse.x, mouse.y)
                    root.dragHandler.OnDrag(Qt.point(p.x, p.y))
                }
            }
        }

        KeyRows {
            rows: root.smallRows
            visible: root.smallLayout.active
            Layout.fillWidth: true
            onTyped: key => root.keyboard.alphabetFunction(key)
        }
        KeyRows {
            rows: root.bigRows
            visible: root.bigLayout.active
            Layout.fillWidth: true
            onTyped: key => root.keyboard.alphabetFunction(key)
        }
        KeyRows {
            rows: root.symbolRows
            visible: root.symbolLayout.active
            Layout.fillWidth: true
            onTyped: key => root.keyboard.alphabetFunction(key)
        }

        RowLayout {
            spacing: 0
            Layout.fillWidth: true

            KeyButton {
                objectName: "keyShift"
                text: "\ue5d8"
                font.family: Theme.iconFont
                Accessible.name: "Mayúsculas"
                onClicked: root.keyboard.ShowLayout(root.bigLayout.active ? root.smallLayout : root.bigLayout)
            }
            KeyButton {
                objectName: "keySymbols"
                text: root.symbolLayout.active ? "abc" : "?123"
                onClicked: root.keyboard.ShowLayout(root.symbolLayout.active ? root.smallLayout : root.symbolLayout)
            }
            KeyButton {
                objectName: "keySpace"
                text: "espacio"
                Layout.preferredWidth: 160
                onClicked: root.keyboard.alphabetFunction(" ")
            }
            KeyButton {
                objectName: "keyBackspace"
                text: "\ue14a"
                font.family: Theme.iconFont
                Accessible.name: "Borrar"
                onClicked: root.keyboard.BackSpace()
            }
            KeyButton {
                objectName: "keyClose"
                text: "\ue31c"
                font.family: Theme.iconFont
                Accessible.name: "Cerrar teclado"
                onClicked: root.keyboardObject.active = false
            }
        }
    }
}
