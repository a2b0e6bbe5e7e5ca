import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Ui

// A text that may be long: its clipped start or, expanded, the whole text as pieces that the list
// lays out only as they come into view, no taller than maximumExpandedHeight; "Ver más" and
// "Ver menos" under it. Its width is set by its parent.
Item {
    id: root
    property ClippedText clipped
    // The text's objectName; its list of pieces and its toggle add "_pieces" and "_toggle".
    property string name
    // The widest it asks to be (a bubble grows with its text up to this).
    property real maximumTextWidth: 100000
    property real maximumExpandedHeight: 480
    property int pixelSize: Theme.bodySize
    property color color: Theme.textBody
    property bool italic: false
    readonly property bool expanded: clipped !== null && clipped.expanded

    implicitWidth: expanded ? maximumTextWidth
                            : Math.min(maximumTextWidth,
                                       Math.max(start.implicitWidth,
                                                toggle.visible ? toggle.implicitWidth : 0))
    implicitHeight: column.height

    Column {
        id: column
        width: root.width

        Label {
            id: start
            objectName: root.name
            width: parent.width
            visible: !root.expanded
            text: root.clipped ? root.clipped.text : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: root.pixelSize
            font.italic: root.italic
            color: root.color
        }

        ListView {
            id: pieces
            objectName: root.name + "_pieces"
            width: parent.width
            height: root.expanded ? Math.min(contentHeight, root.maximumExpandedHeight) : 0
            visible: root.expanded
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: root.expanded ? root.clipped.pieces : null
            ScrollBar.vertical: ScrollBar {
                policy: pieces.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            delegate: Label {
                required property string piece
                width: ListView.view.width
                text: piece
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: root.pixelSize
                color: root.color
            }
        }

        Button {
            id: toggle
            objectName: root.name + "_toggle"
            visible: root.clipped !== null && root.clipped.more
            text: root.clipped ? root.clipped.toggleText : ""
            Accessible.name: text
            flat: true
            implicitHeight: Theme.touchTarget
            leftPadding: 0
            rightPadding: 8
            topInset: 0
            bottomInset: 0
            font.pixelSize: root.pixelSize
            font.weight: Font.Medium
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.primary
            onClicked: root.clipped.toggle()
        }
    }
}
