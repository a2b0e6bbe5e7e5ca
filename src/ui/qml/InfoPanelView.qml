import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui

// A scrollable text panel for details.
ScrollView {
    id: root

    readonly property InfoPanel infoPanel: component

    objectName: "infoPanel"
    clip: true
    contentWidth: availableWidth

    InfoPanel {
        id: component
        content: JR.TextLabel { id: contentText }
        onLayoutRebuildRequested: column.forceLayout()
    }

    ColumnLayout {
        id: column
        width: root.availableWidth

        Label {
            objectName: "infoPanelText"
            text: contentText.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: 16
        }
    }
}
