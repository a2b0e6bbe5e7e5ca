import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Profiles

// The child's card: the picture (a tap opens it in the viewer), the name and birth date, and the
// child's data in labelled rows.
Rectangle {
    id: root

    readonly property ProfileStudentUI student: studentUI
    property JR.ViewObject viewObject

    objectName: "profileStudentCard"
    radius: 14
    color: Theme.surface
    border.color: Theme.cardBorder
    implicitHeight: column.height + 32

    ProfileStudentUI {
        id: studentUI
        viewObject: root.viewObject
        layouts: [dataLayout]
    }
    ReloadLayout {
        id: dataLayout
        layout: root.viewObject
        onRebuildRequested: column.forceLayout()
    }

    component DataRow: Column {
        id: dataRow
        property string glyph
        property string label
        property string value
        width: column.width
        spacing: 2
        visible: value.length > 0
        Row {
            spacing: 6
            Label {
                textFormat: Text.PlainText
                text: dataRow.glyph
                font.family: Theme.iconFont
                font.pixelSize: 16
                color: Theme.primary
            }
            Label {
                textFormat: Text.PlainText
                text: dataRow.label
                font.pixelSize: 12
                color: Theme.textHint
            }
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            leftPadding: 22
            text: dataRow.value
            color: Theme.textBody
            wrapMode: Text.WordWrap
        }
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Row {
            spacing: 14
            AbstractButton {
                objectName: "childPictureButton"
                Accessible.name: "Ver foto de " + studentUI.childName.text
                width: 88
                height: 88
                onClicked: studentUI.OpenPicture()
                contentItem: Rectangle {
                    radius: 44
                    color: Theme.placeholder
                    clip: true
                    Label {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: picture.status !== Image.Ready
                        text: "child_care"
                        font.family: Theme.iconFont
                        font.pixelSize: 44
                        color: Theme.iconPlaceholder
                    }
                    Image {
                        id: picture
                        objectName: "childPicture"
                        anchors.fill: parent
                        source: studentUI.childImage.picture
                        sourceSize.width: 176
                        sourceSize.height: 176
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: column.width - 102
                spacing: 4
                Label {
                    textFormat: Text.PlainText
                    objectName: "childName"
                    width: parent.width
                    text: studentUI.childName.text
                    font.pixelSize: 19
                    font.weight: Font.Medium
                    color: Theme.textStrong
                    wrapMode: Text.WordWrap
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "childBirthDay"
                    text: studentUI.childBirthDay.text.length > 0
                          ? "Nació el " + studentUI.childBirthDay.text : ""
                    color: Theme.textSecondary
                }
            }
        }
        Rectangle {
            width: column.width
            height: 1
            color: Theme.dividerSoft
        }
        DataRow { objectName: "childRUT"; glyph: "badge"; label: "RUT"; value: studentUI.childRUT.text }
        DataRow { objectName: "childWithdraw"; glyph: "directions_walk"; label: "Retiro autorizado"; value: studentUI.childwithdraw.text }
        DataRow { objectName: "childDiagnosis"; glyph: "medical_information"; label: "Diagnóstico"; value: studentUI.childDiagnosis.text }
        DataRow { objectName: "childMedicine"; glyph: "medication"; label: "Medicamentos"; value: studentUI.childMedicine.text }
        DataRow { objectName: "childAllergies"; glyph: "warning_amber"; label: "Alergias"; value: studentUI.childAlergies.text }
        DataRow { objectName: "childSchoolInsurance"; glyph: "health_and_safety"; label: "Seguro escolar"; value: studentUI.childSchoolInsurance.text }
    }
}
