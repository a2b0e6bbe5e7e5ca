import QtQuick
import QtQuick.Controls
import Jardin.Runtime as JR
import Jardin.Ui

Label {
    id: root

    objectName: "versionLabel"
    text: versionText.text
    opacity: 0.6
    font.pixelSize: 12

    BuildVersionUI {
        versionText: JR.TextLabel { id: versionText }
    }
}
