import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Jardin.Ui
import Jardin.Authoring

// Shown while some files of the last post did not go up: says which, and sends them again.
Rectangle {
    id: root
    property PostCreationScreen screen
    property bool busy: false
    visible: screen && screen.pendingPostID > 0
    implicitHeight: column.implicitHeight + 24
    radius: Theme.cornerRadius
    color: Theme.newsEventsWash
    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.textBody
            text: root.screen && root.screen.failedFiles.length > 0
                ? (root.screen.failedFiles.length === 1 ? "No se pudo subir: "
                                                        : "No se pudieron subir: ")
                  + root.screen.failedFiles.join(", ")
                : ""
        }
        Button {
            objectName: root.objectName + "Button"
            Accessible.name: "Reintentar la subida"
            Layout.alignment: Qt.AlignRight
            implicitHeight: Theme.touchTarget
            enabled: !root.busy
            text: "Reintentar"
            onClicked: root.screen.RetryFailedUploads()
        }
    }
}
