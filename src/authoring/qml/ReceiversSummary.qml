import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Audience
import Jardin.Ui

// How many receivers are chosen, and the way to the receivers sheet.
ItemDelegate {
    id: root
    property ReceiversList selectedList
    readonly property int count: selectedList && selectedList.receiverElementsParent
        ? selectedList.receiverElementsParent.count : 0
    Accessible.name: "Elegir destinatarios"
    implicitHeight: 64
    background: Rectangle {
        radius: Theme.cornerRadius
        color: root.down ? Theme.surfacePressed : Theme.primaryWash
        border.color: Theme.primarySoft
    }
    contentItem: RowLayout {
        spacing: 12
        Icon {
            text: "group_add"
            color: Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                textFormat: Text.PlainText
                text: "Destinatarios"
                font.weight: Font.Medium
                color: Theme.textStrong
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.count === 0 ? "Toca para elegir a quién va dirigido"
                    : root.count === 1 ? "1 destinatario elegido"
                    : root.count + " destinatarios elegidos"
                color: root.count === 0 ? Theme.textHint : Theme.textSecondary
                elide: Text.ElideRight
            }
        }
        Icon {
            text: "chevron_right"
            color: Theme.iconMuted
        }
    }
}
