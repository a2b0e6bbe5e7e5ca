import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Ui

// The head of a side menu: a round badge with an icon, a title and a subtitle on the brand colour.
Rectangle {
    id: root

    property string glyph
    property string title
    property string subtitle

    Layout.fillWidth: true
    Layout.preferredHeight: 148
    Layout.topMargin: 4
    Layout.bottomMargin: 12
    radius: 12
    color: Theme.primary

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 4
        Rectangle {
            width: 56
            height: 56
            radius: 28
            color: Theme.primaryCircle
            Icon {
                anchors.centerIn: parent
                text: root.glyph
                font.pixelSize: 32
                color: Theme.primary
            }
        }
        Item { Layout.fillHeight: true }
        Label {
            textFormat: Text.PlainText
            text: root.title
            color: Theme.textOnPrimary
            font.pixelSize: 17
            font.weight: Font.Medium
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.subtitle
            color: Theme.textOnPrimarySoft
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }
}
