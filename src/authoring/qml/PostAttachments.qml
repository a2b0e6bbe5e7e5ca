import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Authoring

// The attachment area of a form: the button that opens the picker (it turns while a picked file
// is still being read; more can be picked meanwhile), then the picked files (thumbnails for
// pictures, an icon for other files, each with its remove control). The button comes first so
// that it stays where it is while files are added.
ColumnLayout {
    id: root
    property JR.Container entries
    property JR.Button attachButton
    property string attachText: "Agregar fotos o videos"
    property string attachGlyph: "add_photo_alternate"
    property string buttonName
    property bool reading: false
    spacing: 8

    Button {
        id: attach
        objectName: root.buttonName
        Accessible.name: root.attachText
        Layout.fillWidth: true
        implicitHeight: Theme.touchTarget + 4
        flat: true
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Icon { visible: !root.reading; text: root.attachGlyph; color: Theme.primary }
            BusyIndicator {
                objectName: root.buttonName + "Reading"
                visible: root.reading
                running: visible
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Material.accent: Theme.primary
            }
            Label {
                textFormat: Text.PlainText
                text: root.reading ? "Preparando el archivo…" : root.attachText
                color: Theme.primary
                font.weight: Font.Medium
            }
            Item { Layout.fillWidth: true }
        }
        background: Rectangle {
            radius: Theme.cornerRadius
            color: attach.down ? Theme.surfacePressed : Theme.surface
            border.color: Theme.primarySoft
            border.width: 2
        }
        onClicked: if (root.attachButton) root.attachButton.click()
    }
    AttachmentThumbnails {
        objectName: root.buttonName + "Files"
        Layout.fillWidth: true
        model: root.entries
    }
}
