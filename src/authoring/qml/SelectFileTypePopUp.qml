import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Authoring

// The choose-type pop-up of a message area: a document or a picture or video of the gallery.
// It hides itself after a choice.
Item {
    id: root
    property JR.ViewObject model
    visible: model && model.active

    function close() { model.active = false }

    SelectFileTypeMobile { id: choose }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrimLight
        MouseArea {
            objectName: "fileTypeScrim"
            Accessible.name: "Cancelar"
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: sheet.implicitHeight + 32
        radius: 16
        color: Theme.surface
        MouseArea { anchors.fill: parent }
        ColumnLayout {
            id: sheet
            anchors.fill: parent
            anchors.margins: 16
            spacing: 4
            Label {
                textFormat: Text.PlainText
                text: "Adjuntar"
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.textStrong
                Layout.bottomMargin: 8
            }
            component Choice: ItemDelegate {
                property string glyph
                Layout.fillWidth: true
                implicitHeight: 56
                contentItem: RowLayout {
                    spacing: 16
                    Label {
                        textFormat: Text.PlainText
                        text: parent.parent.glyph
                        font.family: Theme.iconFont
                        font.pixelSize: Theme.iconSize
                        color: Theme.primary
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: parent.parent.text
                        font.pixelSize: 16
                        color: Theme.textBody
                    }
                }
            }
            Choice {
                objectName: "chooseMedia"
                Accessible.name: "Foto o video de la galería"
                text: "Foto o video de la galería"
                glyph: "photo_library"
                onClicked: { root.close(); choose.SelectMedia() }
            }
            Choice {
                objectName: "chooseDocument"
                Accessible.name: "Documento PDF"
                text: "Documento PDF"
                glyph: "description"
                onClicked: { root.close(); choose.SelectDocument() }
            }
            Choice {
                objectName: "chooseCancel"
                Accessible.name: "Cancelar"
                text: "Cancelar"
                glyph: "close"
                onClicked: root.close()
            }
        }
    }
}
