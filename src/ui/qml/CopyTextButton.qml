import QtQuick
import QtQuick.Controls
import Jardin.Ui

// A button that copies `textToCopy` to the clipboard.
Button {
    id: root

    property alias textToCopy: component.textToCopy

    objectName: "copyTextButton"
    text: "Copiar"
    flat: true
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    onClicked: component.CopyToClipboard()

    CopyTextToClipboard {
        id: component
    }
}
