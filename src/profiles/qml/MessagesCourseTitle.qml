import QtQuick
import QtQuick.Controls
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Profiles

// The family's messages titled with their child's course ("Mensajes Sala Amarilla"); asked for
// each time the messages are shown, and hidden until the course is known.
Item {
    id: root

    property bool active: false

    implicitHeight: title.text.length > 0 ? 40 : 0
    visible: implicitHeight > 0

    JR.ViewObject { id: area; active: root.active }
    JR.TextLabel { id: titleModel }
    ParentFullInfo {
        viewObject: area
        texto: titleModel
    }

    Label {
        textFormat: Text.PlainText
        id: title
        objectName: "messagesCourseTitle"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: titleModel.text
        elide: Text.ElideRight
        font.pixelSize: 15
        font.weight: Font.Medium
        color: Theme.textStrong
    }
}
