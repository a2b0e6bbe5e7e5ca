import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Calendar
import Jardin.Ui

// One row of the month's events: the date, the title and the description. It tells its row
// object where it lies in the list, so the list can be scrolled to it.
Item {
    id: root

    required property CalendarEventObject row

    objectName: "calendarEventRow"
    implicitHeight: card.implicitHeight + 8
    onYChanged: root.row.y = y
    onHeightChanged: root.row.height = height
    Component.onCompleted: {
        root.row.y = y
        root.row.height = height
    }

    Rectangle {
        id: card
        x: 12
        y: 4
        width: root.width - 24
        implicitHeight: column.implicitHeight + 24
        radius: 10
        color: Theme.surface
        border.color: Theme.cardBorder

        Rectangle {
            width: 4
            height: parent.height - 16
            anchors.verticalCenter: parent.verticalCenter
            x: 0
            radius: 2
            color: Theme.calendarMarker
        }
        ColumnLayout {
            id: column
            x: 16
            y: 12
            width: parent.width - 28
            spacing: 2
            Label {
                textFormat: Text.PlainText
                objectName: "calendarEventDate"
                Layout.fillWidth: true
                text: root.row.dateTMP.text
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.calendarMarker
            }
            Label {
                textFormat: Text.PlainText
                objectName: "calendarEventTitle"
                Layout.fillWidth: true
                text: root.row.titleTMP.text
                visible: text.length > 0
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Theme.textStrong
                wrapMode: Text.WordWrap
            }
            Label {
                textFormat: Text.PlainText
                objectName: "calendarEventDescription"
                Layout.fillWidth: true
                text: root.row.descriptionTMP.text
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
        }
    }
}
