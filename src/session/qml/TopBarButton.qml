import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Ui

// An icon button of the top bar; `glyph` names the icon, `Accessible.name` says what it does.
ToolButton {
    id: root

    property string glyph

    implicitWidth: Theme.touchTarget
    implicitHeight: Theme.touchTarget
    contentItem: Icon { text: root.glyph; color: root.Material.foreground }
}
