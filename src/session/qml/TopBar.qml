import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Ui

// The top bar of a frame: controls before the title (`leading`), the title (named
// `titleObjectName`) and controls after it (`trailing`).
ToolBar {
    id: root

    property string title
    property string titleObjectName: "title"
    property alias leading: leadingRow.data
    property alias trailing: trailingRow.data

    implicitHeight: Theme.topBarHeight
    Material.foreground: Theme.textOnPrimary
    background: Rectangle { color: Theme.primary }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: leadingRow.children.length > 0 ? 0 : 16
        anchors.rightMargin: 4
        spacing: 0
        RowLayout { id: leadingRow; spacing: 0 }
        Label {
            textFormat: Text.PlainText
            objectName: root.titleObjectName
            Layout.fillWidth: true
            Layout.leftMargin: 4
            text: root.title
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        RowLayout { id: trailingRow; spacing: 0 }
    }
}
