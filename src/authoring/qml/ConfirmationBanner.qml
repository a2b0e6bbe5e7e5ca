import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// The confirmation of a creation, shown while its label is active.
Rectangle {
    id: root
    property JR.TextLabel model
    property string text
    visible: model && model.active
    implicitHeight: 48
    radius: Theme.cornerRadius
    color: Theme.primarySoft
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        spacing: 8
        Icon {
            text: "check_circle"
            color: Theme.primary
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.text
            color: Theme.textStrong
            wrapMode: Text.WordWrap
        }
    }
}
