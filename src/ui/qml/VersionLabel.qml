import QtQuick
import QtQuick.Controls
import Jardin.Runtime as JR
import Jardin.Ui

Label {
    textFormat: Text.PlainText
    id: root

    objectName: "versionLabel"
    text: versionText.text
    color: Theme.textHint
    font.pixelSize: Theme.captionSize

    BuildVersionUI {
        versionText: JR.TextLabel { id: versionText }
    }
}
