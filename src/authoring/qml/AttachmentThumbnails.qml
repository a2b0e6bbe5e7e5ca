import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Ui
import Jardin.Authoring

// The picked files of a post: a thumbnail for each picture, an icon and the name for other
// files, each with a remove control.
Flow {
    id: root
    property var model  // the area's entry container (Jardin.Runtime Container)
    spacing: 8
    visible: model && model.count > 0

    Repeater {
        model: root.model ? root.model.model : null
        delegate: Rectangle {
            id: tile
            required property AttachedFileObject object
            required property int index
            objectName: "attachedFile_" + index
            width: 96
            height: 96
            radius: Theme.cornerRadius
            color: Theme.placeholder
            clip: true
            Image {
                anchors.fill: parent
                visible: tile.object.thumbnailUrl !== ""
                source: tile.object.thumbnailUrl
                sourceSize.width: 96
                sourceSize.height: 96
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 6
                visible: tile.object.thumbnailUrl === ""
                spacing: 2
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    text: /\.(mp4|mov|m4v|avi|mkv|webm|3gp)$/i.test(tile.object.extension)
                        ? "movie" : "description"
                    font.pixelSize: 32
                    color: Theme.iconPlaceholder
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: tile.object.fileNameTMP.text + tile.object.extension
                    elide: Text.ElideMiddle
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Theme.captionSize
                    color: Theme.textSecondary
                }
            }
            ToolButton {
                objectName: "removeAttachedFile_" + tile.index
                Accessible.name: "Quitar " + tile.object.fileNameTMP.text
                anchors.top: parent.top
                anchors.right: parent.right
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                contentItem: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        radius: 13
                        color: Theme.scrim
                        Icon {
                            anchors.centerIn: parent
                            text: "close"
                            font.pixelSize: 18
                            color: Theme.textOnPrimary
                        }
                    }
                }
                onClicked: tile.object.OnDeleteClicked()
            }
        }
    }
}
