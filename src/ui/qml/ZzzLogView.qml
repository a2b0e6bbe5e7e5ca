import QtQuick
import Jardin.Ui

// The on-screen log console: a strip of plain text along the right edge, above the interface.
// Place it over the whole window; it takes no input.
Item {
    id: root

    property alias qsize: logConsole.qsize
    readonly property ZzzLog console: logConsole

    ZzzLog {
        id: logConsole
    }

    Text {
        objectName: "zzzLogText"
        x: logConsole.stripX(root.width)
        y: 0
        width: logConsole.stripWidth
        height: root.height
        text: logConsole.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        clip: true
        font.pixelSize: 11
        color: Theme.console
        style: Text.Outline
        styleColor: Theme.consoleOutline
    }
}
