import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// A labelled input bound to a text input of a component; `multiline` for longer texts.
ColumnLayout {
    id: root
    property JR.TextInput model
    property string label
    property string placeholder
    property bool multiline: false
    property string fieldName
    property color frameColor: Theme.entryBorder
    property alias field: loader.item
    spacing: 4

    Label {
        textFormat: Text.PlainText
        text: root.label
        color: Theme.textSecondary
        font.pixelSize: Theme.captionSize
    }
    Loader {
        id: loader
        Layout.fillWidth: true
        sourceComponent: root.multiline ? area : line
    }
    Component {
        id: line
        TextField {
            objectName: root.fieldName
            Accessible.name: root.label
            placeholderText: root.placeholder
            implicitHeight: Theme.touchTarget + 8
            text: root.model ? root.model.text : ""
            onTextChanged: if (root.model && text !== root.model.text) root.model.text = text
            background: Rectangle {
                radius: Theme.cornerRadius
                color: Theme.surface
                border.color: root.frameColor
            }
            leftPadding: 12
        }
    }
    Component {
        id: area
        TextArea {
            objectName: root.fieldName
            Accessible.name: root.label
            placeholderText: root.placeholder
            wrapMode: TextEdit.Wrap
            implicitHeight: Math.max(112, contentHeight + 24)
            text: root.model ? root.model.text : ""
            onTextChanged: if (root.model && text !== root.model.text) root.model.text = text
            background: Rectangle {
                radius: Theme.cornerRadius
                color: Theme.surface
                border.color: root.frameColor
            }
            leftPadding: 12
        }
    }
}
