import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Ui

// What a panel's load state looks like: a spinner while it loads, its own text when there is
// nothing to show, and the failure with a button that asks again. Nothing once it has loaded.
Item {
    id: root

    required property LoadState load
    // The objectName prefix of the parts ("wall" gives "wallLoading", "wallEmpty", ...).
    property string name: "load"
    // False when the panel draws its empty state itself.
    property bool showsEmptyText: true

    readonly property bool shown: load !== null && (load.status === LoadState.Loading
                                                     || (showsEmptyText && load.status === LoadState.Empty)
                                                     || load.status === LoadState.Failed)

    visible: shown
    implicitWidth: parent ? parent.width : 320
    implicitHeight: shown ? column.implicitHeight + 32 : 0

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, root.width - 64)
        spacing: 12

        LoadingIconView {
            objectName: root.name + "Loading"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Theme.iconSizeLarge
            Layout.preferredHeight: Theme.iconSizeLarge
            visible: active
            active: root.load !== null && root.load.status === LoadState.Loading
        }
        Label {
            textFormat: Text.PlainText
            objectName: root.name + "Empty"
            Layout.fillWidth: true
            visible: root.load !== null && root.load.status === LoadState.Empty
            text: root.load ? root.load.emptyText : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
        }
        Icon {
            Layout.alignment: Qt.AlignHCenter
            visible: root.load !== null && root.load.status === LoadState.Failed
            text: "cloud_off"
            font.pixelSize: Theme.iconSizeLarge
            color: Theme.iconDisabled
        }
        Label {
            textFormat: Text.PlainText
            objectName: root.name + "Failed"
            Layout.fillWidth: true
            visible: root.load !== null && root.load.status === LoadState.Failed
            text: root.load ? root.load.failedText : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textBody
        }
        Button {
            id: retry
            objectName: root.name + "Retry"
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: Theme.touchTarget
            leftPadding: 24
            rightPadding: 24
            visible: root.load !== null && root.load.status === LoadState.Failed
            text: root.load ? root.load.retryText : ""
            Accessible.name: text
            onClicked: root.load.retry()
            contentItem: Label {
                textFormat: Text.PlainText
                text: retry.text
                color: Theme.textOnPrimary
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: Theme.cornerRadius
                color: retry.down ? Theme.primaryPressed : Theme.primary
            }
        }
    }
}
