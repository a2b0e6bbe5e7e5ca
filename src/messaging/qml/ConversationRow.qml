import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Ui
import Jardin.Messaging

// One conversation of the list: avatar, title or last text, date; unread ones tinted and bold.
ItemDelegate {
    id: row
    property PreviewMessage entry
    // The not-seen look of a featured entry follows another picture (conversationImage).
    property bool unread: entry ? entry.notSeenLook : false
    property bool featured: false

    objectName: "conversationRow_" + (entry ? entry.conversationID : 0)
    Accessible.name: (unread ? "Conversación sin leer: " : "Conversación: ")
                     + (entry ? entry.preview.text : "")
    implicitHeight: featured ? 88 : 76
    padding: 0
    leftPadding: 12
    rightPadding: 16

    background: Rectangle {
        radius: 12
        color: row.unread ? (row.down ? Theme.conversationUnreadPressed : Theme.conversationUnread)
                          : (row.down ? Theme.surfacePressed : Theme.surface)
        border.width: row.unread ? 0 : 1
        border.color: Theme.cardBorder
    }

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            width: 48
            height: 48
            radius: 24
            color: row.unread ? Theme.primaryCircle : Theme.primarySoft
            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: row.featured ? "mark_chat_unread" : "chat_bubble_outline"
                font.family: Theme.iconFont
                font.pixelSize: Theme.iconSize
                color: Theme.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                textFormat: Text.PlainText
                visible: row.featured
                text: "Conversación más reciente"
                font.pixelSize: 12
                color: row.unread ? Theme.textOnPrimarySoft : Theme.textSecondary
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                objectName: "conversationPreview_" + (row.entry ? row.entry.conversationID : 0)
                text: row.entry ? row.entry.preview.text : ""
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: row.unread ? Font.Bold : Font.Normal
                color: row.unread ? Theme.textOnPrimary : Theme.textBody
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.entry ? row.entry.messageDateTMP.text : ""
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: row.unread ? Font.Medium : Font.Normal
                color: row.unread ? Theme.textOnPrimarySoft : Theme.textSecondary
            }
        }
        Rectangle {
            visible: row.unread
            width: 12
            height: 12
            radius: 6
            color: Theme.accent
        }
    }
}
