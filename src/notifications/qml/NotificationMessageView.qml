import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Notifications
import Jardin.Ui

// One entry of the bell list. The entry's pictures are Material icon names.
ItemDelegate {
    id: root

    required property NotificationMessage entry
    readonly property color tint: entry.goToText === "wall" ? Theme.primary
                                  : entry.goToText === "messages" ? Theme.newsMessages
                                  : entry.goToText === "calendar" ? Theme.newsEvents : Theme.newsOther
    readonly property color wash: entry.goToText === "wall" ? Theme.primarySoft
                                  : entry.goToText === "messages" ? Theme.newsMessagesWash
                                  : entry.goToText === "calendar" ? Theme.newsEventsWash : Theme.placeholder

    objectName: "notificationEntry_" + entry.goToText
    Accessible.name: entry.text.text
    height: 72
    onClicked: entry.GoTo()

    background: Rectangle {
        color: root.down ? Theme.surfacePressed : Theme.surface
        radius: 12
        border.color: Theme.entryBorder
    }

    contentItem: RowLayout {
        spacing: 16
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: root.wash
            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.entry.icon.picture
                font.family: Theme.iconFont
                font.pixelSize: 24
                color: root.tint
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "notificationText"
            Layout.fillWidth: true
            text: root.entry.text.text
            font.pixelSize: 16
            color: Theme.textBody
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            text: "chevron_right"
            font.family: Theme.iconFont
            font.pixelSize: 24
            color: Theme.textFaint
        }
    }
}
