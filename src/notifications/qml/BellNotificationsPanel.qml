import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Notifications
import Jardin.Ui

// The bell list as a panel: one entry per kind of news of the latest poll.
Item {
    id: root

    readonly property BellNotifications panelObject: bell
    property alias panelID: bell.panelID
    property alias active: panelRoot.active

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    JR.Container { id: entries }
    NotificationMessage {
        id: entryTemplate
        iconSprites: ["dynamic_feed", "chat", "event"]
    }
    BellNotifications {
        id: bell
        viewObject: panelRoot
        notificationLinkPrefab: entryTemplate
        previewMessagesParent: entries
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            text: "Novedades"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.textSecondary
            visible: entries.count > 0
        }
        Repeater {
            model: entries.model
            NotificationMessageView {
                required property QtObject object
                entry: object
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            objectName: "noNotifications"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 64
            visible: entries.count === 0
            spacing: 8
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "notifications_none"
                font.family: "Material Icons"
                font.pixelSize: 56
                color: Theme.iconDisabled
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Estás al día"
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.textBody
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Aquí aparecerán las publicaciones, mensajes y eventos nuevos."
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                Layout.preferredWidth: root.width - 64
            }
        }
        Item { Layout.fillHeight: true }
    }
}
