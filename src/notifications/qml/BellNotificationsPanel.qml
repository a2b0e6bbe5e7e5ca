import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Notifications
import Jardin.Ui

// The bell list as a panel: one entry per kind of news of the latest poll. The bell component and
// its entries belong to the scene, so every poll reaches them; this view shows them.
Item {
    id: root

    required property BellNotifications panelObject
    required property JR.Container entries

    visible: panelObject.viewObject ? panelObject.viewObject.active : false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            textFormat: Text.PlainText
            text: "Novedades"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.textSecondary
            visible: root.entries.count > 0
        }
        Repeater {
            model: root.entries.model
            NotificationMessageView {
                required property NotificationMessage object
                entry: object
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            objectName: "noNotifications"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 64
            visible: root.panelObject.loadState.status === LoadState.Empty
            spacing: 8
            Icon {
                Layout.alignment: Qt.AlignHCenter
                text: "notifications_none"
                font.pixelSize: 56
                color: Theme.iconDisabled
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: root.panelObject.loadState.emptyText
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.textBody
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "Aquí aparecerán las publicaciones, mensajes y eventos nuevos."
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                Layout.preferredWidth: root.width - 64
            }
        }
        LoadStateView {
            name: "notifications"
            load: root.panelObject.loadState
            showsEmptyText: false
            Layout.fillWidth: true
            Layout.topMargin: 64
        }
        Item { Layout.fillHeight: true }
    }
}
