import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR
import Jardin.Ui

// The loading indicator: screens switch `viewObject` on while they wait for an answer.
Item {
    id: root

    readonly property JR.ViewObject viewObject: indicatorObject
    property alias active: indicatorObject.active

    implicitWidth: 48
    implicitHeight: 48
    visible: indicatorObject.active

    JR.ViewObject {
        id: indicatorObject
        active: false
    }
    LoadingIcon {
        id: spinner
        viewObject: indicatorObject
    }

    Label {
        textFormat: Text.PlainText
        objectName: "loadingIcon"
        anchors.centerIn: parent
        text: "\ue863"
        font.family: Theme.iconFont
        font.pixelSize: Math.min(root.width, root.height)
        color: Material.accent
        rotation: spinner.angle
        Accessible.name: "Cargando"
    }
}
