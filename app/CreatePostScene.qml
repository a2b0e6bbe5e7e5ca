import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Session
import Jardin.Ui

// The staff scene. For now its top bar and the way back to the login of the family scene.
Page {
    id: scene
    objectName: "createPostScene"
    Material.background: Theme.background

    TeacherTopBarManager { id: topBar }

    header: ToolBar {
        objectName: "teacherTopBar"
        Material.foreground: "white"
        background: Rectangle { color: Material.primary }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label {
                objectName: "teacherTitle"
                Layout.fillWidth: true
                text: "Crear publicación"
                font.pixelSize: 20
                font.weight: Font.Medium
            }
            ToolButton {
                objectName: "teacherLogoutButton"
                contentItem: Label {
                    text: "logout"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: topBar.Logout("AppScene")
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 96
            height: 96
            radius: 48
            color: Theme.primarySoft
            Label {
                anchors.centerIn: parent
                text: "edit_note"
                font.family: "Material Icons"
                font.pixelSize: 48
                color: Material.primary
            }
        }
        Label {
            objectName: "teacherPlaceholder"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Aquí podrás crear publicaciones, eventos y conversaciones para las familias."
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
        }
    }
}
