import QtQuick
import QtQuick.Layouts
import Jardin.Ui

// The bottom navigation of a frame; its NavigationTab children share the width.
Rectangle {
    default property alias tabs: row.data

    implicitHeight: Theme.navigationBarHeight
    color: Theme.navigationBar

    Rectangle { width: parent.width; height: 1; color: Theme.divider }
    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0
    }
}
