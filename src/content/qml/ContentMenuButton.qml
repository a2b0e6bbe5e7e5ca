import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Ui

// A large button of the library's menus: an icon in a coloured circle, a title and a hint.
ItemDelegate {
    id: root

    property string glyph
    property string title
    property string hint
    property color wash: Theme.primarySoft

    Accessible.name: root.title
    Layout.fillWidth: true
    implicitHeight: Math.max(84, row.implicitHeight + 24)
    leftPadding: 14
    rightPadding: 10
    topPadding: 12
    bottomPadding: 12

    background: Rectangle {
        radius: 14
        color: root.down ? Theme.surfacePressed : Theme.surface
        border.color: Theme.cardBorder
    }
    contentItem: RowLayout {
        id: row
        spacing: 14
        Rectangle {
            width: 56
            height: 56
            radius: 28
            color: root.wash
            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.glyph
                font.family: Theme.iconFont
                font.pixelSize: 30
                color: Theme.textStrong
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 17
                font.weight: Font.Medium
                color: Theme.textStrong
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.hint
                font.pixelSize: 13
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
        }
        Label {
            textFormat: Text.PlainText
            text: "chevron_right"
            font.family: Theme.iconFont
            font.pixelSize: 24
            color: Theme.iconMuted
        }
    }
}
