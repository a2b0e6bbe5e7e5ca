import QtQuick
import QtQuick.Layouts
import Jardin.Ui

// The grip at the top of a bottom sheet.
Rectangle {
    Layout.alignment: Qt.AlignHCenter
    Layout.bottomMargin: 8
    width: 32
    height: 4
    radius: 2
    color: Theme.handle
}
