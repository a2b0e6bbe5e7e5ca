import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Notifications

// One entry of the bell list. The entry's pictures are Material icon names.
ItemDelegate {
    id: root

    required property NotificationMessage entry
    readonly property color tint: entry.goToText === "wall" ? "#2E7D5B"
                                  : entry.goToText === "messages" ? "#1E88E5"
                                  : entry.goToText === "calendar" ? "#EF6C00" : "#607D8B"
    readonly property color wash: entry.goToText === "wall" ? "#DDEFE6"
                                  : entry.goToText === "messages" ? "#DCEBFA"
                                  : entry.goToText === "calendar" ? "#FDEBD9" : "#ECEFF1"

    objectName: "notificationEntry_" + entry.goToText
    height: 72
    onClicked: entry.GoTo()

    background: Rectangle {
        color: root.down ? "#EEF3F0" : "white"
        radius: 12
        border.color: "#E3E9E6"
    }

    contentItem: RowLayout {
        spacing: 16
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: root.wash
            Label {
                anchors.centerIn: parent
                text: root.entry.icon.picture
                font.family: "Material Icons"
                font.pixelSize: 24
                color: root.tint
            }
        }
        Label {
            objectName: "notificationText"
            Layout.fillWidth: true
            text: root.entry.text.text
            font.pixelSize: 16
            color: "#1F2A25"
            wrapMode: Text.WordWrap
        }
        Label {
            text: "chevron_right"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#9AA5A0"
        }
    }
}
