import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Ui

// A day, month and year chooser that hands its choice to whoever opened it.
Popup {
    id: root
    signal picked(int year, int month, int day)

    readonly property var monthNames: ["enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"]
    property int firstYear: new Date().getFullYear() - 1

    property int shownYear
    property int shownMonth
    property int shownDay
    // Opens on `date` (a JavaScript date).
    function openAt(date) {
        shownYear = date.getFullYear();
        shownMonth = date.getMonth();
        shownDay = date.getDate();
        open();
    }
    onOpened: {
        yearTumbler.currentIndex = Math.max(0, Math.min(4, shownYear - firstYear));
        monthTumbler.currentIndex = shownMonth;
        dayTumbler.currentIndex = shownDay - 1;
    }
    function daysIn(monthIndex, year) {
        return new Date(year, monthIndex + 1, 0).getDate();
    }

    objectName: "eventDatePicker"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: 320
    padding: 16
    background: Rectangle {
        radius: Theme.cornerRadius
        color: Theme.surface
    }

    contentItem: ColumnLayout {
        spacing: 12
        Label {
            textFormat: Text.PlainText
            text: "Elige la fecha"
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
        }
        RowLayout {
            Layout.fillWidth: true
            Tumbler {
                id: dayTumbler
                objectName: "datePickerDay"
                Accessible.name: "Día"
                Layout.fillWidth: true
                Layout.preferredWidth: 60
                visibleItemCount: 3
                model: root.daysIn(monthTumbler.currentIndex, root.firstYear + yearTumbler.currentIndex)
                delegate: Label {
                    textFormat: Text.PlainText
                    required property int index
                    text: index + 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                }
            }
            Tumbler {
                id: monthTumbler
                objectName: "datePickerMonth"
                Accessible.name: "Mes"
                Layout.fillWidth: true
                Layout.preferredWidth: 140
                visibleItemCount: 3
                model: root.monthNames
                delegate: Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    required property int index
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                }
            }
            Tumbler {
                id: yearTumbler
                objectName: "datePickerYear"
                Accessible.name: "Año"
                Layout.fillWidth: true
                Layout.preferredWidth: 80
                visibleItemCount: 3
                wrap: false
                model: 5
                delegate: Label {
                    textFormat: Text.PlainText
                    required property int index
                    text: root.firstYear + index
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "datePickerCancel"
                Accessible.name: "Cancelar"
                text: "Cancelar"
                flat: true
                Material.foreground: Theme.textSecondary
                implicitHeight: Theme.touchTarget
                onClicked: root.close()
            }
            Button {
                objectName: "datePickerAccept"
                Accessible.name: "Aceptar"
                text: "Aceptar"
                flat: true
                Material.foreground: Theme.primary
                implicitHeight: Theme.touchTarget
                onClicked: {
                    root.picked(root.firstYear + yearTumbler.currentIndex, monthTumbler.currentIndex + 1, dayTumbler.currentIndex + 1);
                    root.close();
                }
            }
        }
    }
}
