import QtQuick
import QtQuick.Layouts
import Jardin.Ui

// A thin line between groups of menu entries.
Rectangle {
    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.bottomMargin: 8
    height: 1
    color: Theme.dividerSoft
}
