import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Ui
import Jardin.Authoring

// The picked files of an attachment area, one chip each with a remove control.
Flow {
    id: root
    property var model  // the area's entry container (Jardin.Runtime Container)
    spacing: 8
    visible: model && model.count > 0

    Repeater {
        model: root.model ? root.model.model : null
        delegate: Rectangle {
            id: chip
            required property AttachedFileObject object
            required property int index
            objectName: "attachedFile_" + index
            height: 40
            width: Math.min(root.width, chipRow.implicitWidth + 16)
            radius: 20
            color: Theme.primarySoft
            RowLayout {
                id: chipRow
                anchors.fill: parent
                anchors.leftMargin: 12
                spacing: 4
                Label {
                    textFormat: Text.PlainText
                    text: /\.(jpe?g|png|gif|bmp|webp|heic)$/i.test(chip.object.extension) ? "image"
                        : /\.(mp4|mov|m4v|avi|mkv|webm|3gp)$/i.test(chip.object.extension) ? "movie"
                        : "description"
                    font.family: Theme.iconFont
                    font.pixelSize: 20
                    color: Theme.primary
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.maximumWidth: root.width - 110
                    text: chip.object.fileNameTMP.text + chip.object.extension
                    elide: Text.ElideMiddle
                    color: Theme.textStrong
                }
                ToolButton {
                    objectName: "removeAttachedFile_" + chip.index
                    Accessible.name: "Quitar " + chip.object.fileNameTMP.text
                    implicitWidth: Theme.touchTarget
                    implicitHeight: Theme.touchTarget
                    Layout.preferredHeight: 40
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: "close"
                        font.family: Theme.iconFont
                        font.pixelSize: 18
                        color: Theme.iconMuted
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: chip.object.OnDeleteClicked()
                }
            }
        }
    }
}
