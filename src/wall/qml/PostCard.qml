import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Wall
import Jardin.Ui

// One post of the wall: author, date, text and the media carousel with arrows and dots.
Item {
    id: root
    property PostObject post
    // The most an expanded text takes of the screen; a longer one scrolls within it.
    property real expandedTextHeight: 420

    objectName: "postCard"
    implicitHeight: post && post.viewObject.active ? card.height : 0
    height: implicitHeight
    visible: post !== null && post.viewObject.active

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 24
        height: column.implicitHeight + column.anchors.topMargin + 16
        radius: 16
        color: Theme.surface
        border.color: Theme.cardBorder

        Image {
            anchors.fill: parent
            visible: root.post !== null && root.post.bgImg.picture !== ""
            source: root.post ? root.post.bgImg.picture : ""
            sourceSize: Qt.size(width, height)
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            opacity: 0.25
        }

        ColumnLayout {
            id: column
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: root.post ? root.post.topPadding : 12
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    width: 40
                    height: 40
                    radius: 20
                    color: Theme.primarySoft
                    Label {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "school"
                        font.family: Theme.iconFont
                        font.pixelSize: 22
                        color: Material.primary
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        objectName: "postSender"
                        text: root.post ? root.post.senderName.text : ""
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "postDate"
                        Layout.fillWidth: true
                        text: root.post ? root.post.postDateTMP.text : ""
                        color: Theme.textSecondary
                        font.pixelSize: 13
                    }
                }
            }

            LongTextView {
                Layout.fillWidth: true
                name: "postText"
                clipped: root.post ? root.post.postText : null
                maximumExpandedHeight: root.expandedTextHeight
            }

            Item {
                id: carousel
                objectName: "postCarousel"
                Layout.fillWidth: true
                Layout.preferredHeight: visible && root.post ? root.post.tileSize.height : 0
                visible: root.post !== null && root.post.multimediaElementsParent.active

                Repeater {
                    model: root.post ? root.post.multimediaObjectsParent.model : null
                    delegate: MediaTile {
                        required property PostMultimediaObject object
                        tile: object
                        anchors.fill: parent
                    }
                }

                RoundButton {
                    objectName: "previousMediaButton"
                    Accessible.name: "Anterior"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    visible: root.post !== null && root.post.previousArrow.active
                    text: "\ue5cb" // chevron_left
                    font.family: Theme.iconFont
                    font.pixelSize: 28
                    Material.background: Theme.glass
                    onClicked: root.post.previousArrow.click()
                }
                RoundButton {
                    objectName: "nextMediaButton"
                    Accessible.name: "Siguiente"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    visible: root.post !== null && root.post.nextArrow.active
                    text: "\ue5cc" // chevron_right
                    font.family: Theme.iconFont
                    font.pixelSize: 28
                    Material.background: Theme.glass
                    onClicked: root.post.nextArrow.click()
                }
            }

            Row {
                objectName: "carouselDots"
                Layout.alignment: Qt.AlignHCenter
                spacing: 6
                visible: root.post !== null && root.post.multimediaCount > 1
                Repeater {
                    model: root.post ? root.post.multimediaCount : 0
                    delegate: Rectangle {
                        required property int index
                        width: 8
                        height: 8
                        radius: 4
                        color: index === root.post.currentMultimediaIndex ? Material.primary
                                                                           : Theme.indicatorIdle
                    }
                }
            }
        }
    }
}
