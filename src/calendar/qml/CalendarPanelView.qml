import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Calendar

// The calendar panel: the month title between its arrows, the weekday initials, the Monday-first
// grid of days and, below it, the month's events. CalendarManager fills all of it.
Item {
    id: root

    readonly property CalendarManager calendarManager: manager
    property alias panelID: manager.panelID

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    JR.Container {
        id: days
    }
    JR.Container {
        id: rows
    }
    JR.TextLabel {
        id: title
    }
    JR.ViewObject {
        id: loadingModel
        active: false
    }
    JR.ScrollView {
        id: scroll
        contentHeight: eventList.contentHeight
        viewportWidth: eventList.width
        viewportHeight: eventList.height
        onContentYChanged: if (eventList.contentY !== contentY) eventList.contentY = contentY
    }
    // Rows are positioned before the list is scrolled to one of them.
    Connections {
        target: manager
        function onLayoutRequested() { eventColumn.forceLayout() }
    }
    CalendarManager {
        id: manager
        viewObject: panelRoot
        daysParent: days
        monthName: title
        calendarEventsParent: rows
        calendarEventsScroll: scroll
        loadingIcon: loadingModel
        onLayoutRequested: eventColumn.forceLayout()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: monthColumn.implicitHeight + 12
            color: Theme.surface

            ColumnLayout {
                id: monthColumn
                width: parent.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    Layout.rightMargin: 4
                    ToolButton {
                        objectName: "previousMonthButton"
                        Accessible.name: "Mes anterior"
                        implicitWidth: Theme.touchTarget
                        implicitHeight: Theme.touchTarget
                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: "chevron_left"
                            font.family: Theme.iconFont
                            font.pixelSize: 28
                            color: Theme.iconMenu
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: manager.ChangeCalendarDate(-1)
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "monthName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: title.text
                        font.pixelSize: 18
                        font.weight: Font.Medium
                        color: Theme.textStrong
                    }
                    ToolButton {
                        objectName: "nextMonthButton"
                        Accessible.name: "Mes siguiente"
                        implicitWidth: Theme.touchTarget
                        implicitHeight: Theme.touchTarget
                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: "chevron_right"
                            font.family: Theme.iconFont
                            font.pixelSize: 28
                            color: Theme.iconMenu
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: manager.ChangeCalendarDate(1)
                    }
                }

                Row {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Repeater {
                        model: ["L", "M", "M", "J", "V", "S", "D"]
                        Label {
                            textFormat: Text.PlainText
                            required property string modelData
                            width: (monthColumn.width - 16) / 7
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Theme.calendarWeekday
                        }
                    }
                }

                Grid {
                    id: grid
                    objectName: "calendarGrid"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.topMargin: 4
                    columns: 7
                    Repeater {
                        model: days.model
                        CalendarDayView {
                            required property CalendarDayObject object
                            day: object
                            width: (monthColumn.width - 16) / 7
                            height: Theme.touchTarget
                        }
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.divider
        }

        Flickable {
            id: eventList
            objectName: "calendarEventList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: eventColumn.height + 16
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: scroll.contentY = contentY
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: eventColumn
                topPadding: 8
                width: eventList.width
                Repeater {
                    model: rows.model
                    CalendarEventView {
                        required property CalendarEventObject object
                        row: object
                        width: eventColumn.width
                    }
                }
            }

            LoadStateView {
                name: "calendar"
                load: manager.loadState
                width: eventList.width
                y: 8
            }
        }
    }
}
