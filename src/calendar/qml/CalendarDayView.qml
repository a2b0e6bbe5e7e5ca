import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Calendar
import Jardin.Ui

// One cell of the month grid: the day number, a ring on today and a dot under a day with events.
// A tap on a day goes to the cell; leading empty cells are blank and take no taps.
AbstractButton {
    id: root

    required property CalendarDayObject day
    required property int index

    objectName: root.day.isEmptyDay ? "calendarEmptyDay" : "calendarDay_" + root.day.dayNumber.text
    enabled: !root.day.isEmptyDay
    Accessible.name: root.day.isEmptyDay ? "" : "Día " + root.day.dayNumber.text
                                                + (root.day.eventMarker.active ? ", con eventos" : "")
    onClicked: root.day.OnEventClicked()

    background: Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) - 4
        height: width
        radius: width / 2
        visible: !root.day.isEmptyDay
        color: root.down ? Theme.surfacePressed : "transparent"
        border.width: root.day.isToday ? 2 : 0
        border.color: Theme.calendarToday
    }
    contentItem: Item {
        Label {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -3
            text: root.day.dayNumber.text
            font.pixelSize: 15
            font.weight: root.day.isToday ? Font.Bold : Font.Normal
            color: root.day.isToday ? Theme.calendarToday : Theme.textBody
        }
        Rectangle {
            objectName: "calendarEventMarker"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            width: 6
            height: 6
            radius: 3
            color: Theme.calendarMarker
            visible: root.day.eventMarker.active
        }
    }
}
