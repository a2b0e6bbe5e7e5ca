import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Content
import Jardin.Ui

// One content card: the icon on its subcategory's colour, the title, the age range, the
// description and the tag, with the favourite heart. A tap opens the document.
ItemDelegate {
    id: root

    // Null for a moment when the card goes before its delegate.
    required property ContentPost card

    objectName: "contentCard"
    Accessible.name: "Abrir " + (root.card?.titleText.text ?? "")
    implicitHeight: texts.implicitHeight + 28
    padding: 0
    onClicked: if (root.card) root.card.OpenURL()

    Connections {
        target: root.card?.layout ?? null
        function onRebuildRequested() { texts.forceLayout() }
    }

    background: Rectangle {
        x: 12
        width: root.width - 24
        height: root.height - 8
        y: 4
        radius: 12
        color: root.down ? Theme.surfacePressed : Theme.surface
        border.color: Theme.cardBorder
    }
    contentItem: Item {
        Rectangle {
            id: iconCircle
            x: 26
            y: 18
            width: 52
            height: 52
            radius: 26
            color: (root.card?.iconBackground.color ?? Theme.placeholder)
            Label {
                textFormat: Text.PlainText
                objectName: "contentCardIcon"
                anchors.centerIn: parent
                visible: (root.card?.icon.active ?? false)
                text: (root.card?.icon.picture ?? "")
                font.family: Theme.iconFont
                font.pixelSize: 28
                color: Theme.textStrong
            }
        }
        Column {
            id: texts
            x: iconCircle.x + iconCircle.width + 14
            y: 16
            width: root.width - x - 26 - favorite.width
            spacing: 3
            Label {
                textFormat: Text.PlainText
                objectName: "contentCardTitle"
                width: parent.width
                text: (root.card?.titleText.text ?? "")
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Theme.textStrong
                wrapMode: Text.WordWrap
            }
            Label {
                textFormat: Text.PlainText
                objectName: "contentCardAge"
                width: parent.width
                text: (root.card?.ageText.text ?? "")
                font.pixelSize: 12
                color: Theme.primary
            }
            Label {
                textFormat: Text.PlainText
                objectName: "contentCardDescription"
                width: parent.width
                text: (root.card?.descriptionText.text ?? "")
                font.pixelSize: 13
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
            Rectangle {
                visible: tag.text.length > 0
                width: tag.implicitWidth + 16
                height: 22
                radius: 11
                color: Theme.contentTag
                Label {
                    textFormat: Text.PlainText
                    id: tag
                    objectName: "contentCardTag"
                    anchors.centerIn: parent
                    text: (root.card?.tagText.text ?? "")
                    font.pixelSize: 11
                    color: Theme.textSecondary
                }
            }
        }
        ToolButton {
            id: favorite
            objectName: "favoriteButton"
            x: root.width - width - 16
            y: 8
            width: Theme.touchTarget
            height: Theme.touchTarget
            enabled: (root.card?.favoriteButton.interactable ?? false)
            Accessible.name: (root.card?.isFavorite ?? false) ? "Quitar de favoritos" : "Agregar a favoritos"
            contentItem: Label {
                textFormat: Text.PlainText
                text: (root.card?.favoriteButton.label ?? "")
                font.family: Theme.iconFont
                font.pixelSize: 26
                color: (root.card?.isFavorite ?? false) ? Theme.favorite : Theme.iconMuted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: if (root.card) root.card.favoriteButton.click()
        }
    }
}
