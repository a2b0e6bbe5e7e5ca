import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Gallery
import Jardin.Ui

// One square cell of the gallery grid: the small picture, fitted into the cell, and a play badge
// on videos. A tap goes to the cell's open control for its kind. Leaving the gallery destroys the
// cells before their delegates: `cell` may already be null while the delegate goes.
Item {
    id: root

    required property GaleryThumbnail cell
    required property int index

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        color: Theme.placeholder
    }

    Image {
        objectName: "galleryThumbnailImage_" + root.index
        anchors.centerIn: parent
        width: root.cell?.thumbnailImage.width ?? 0
        height: root.cell?.thumbnailImage.height ?? 0
        source: root.cell?.thumbnailImage.picture ?? ""
        sourceSize.width: Math.max(1, width)
        sourceSize.height: Math.max(1, height)
        asynchronous: true
        fillMode: Image.PreserveAspectFit
    }

    AbstractButton {
        objectName: "galleryExpandImgBtn_" + root.index
        anchors.fill: parent
        visible: root.cell?.expandImgBtn.active ?? false
        enabled: root.cell?.expandImgBtn.interactable ?? false
        Accessible.name: "Ver foto"
        onClicked: root.cell?.expandImgBtn.click()
    }

    AbstractButton {
        objectName: "galleryExpandVideoBtn_" + root.index
        anchors.fill: parent
        visible: root.cell?.expandVideoBtn.active ?? false
        enabled: root.cell?.expandVideoBtn.interactable ?? false
        Accessible.name: "Ver video"
        onClicked: root.cell?.expandVideoBtn.click()

        Rectangle {
            anchors.centerIn: parent
            width: 48
            height: 48
            radius: 24
            color: Theme.scrim

            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "\ue037"
                font.family: Theme.iconFont
                font.pixelSize: 32
                color: Theme.textOnPrimary
            }
        }
    }
}
