import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Profiles

// The profile panel: the parent's card, the child's card and the contact block below them.
Item {
    id: root

    readonly property ProfileManager profileManager: manager
    property alias panelID: manager.panelID

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    JR.TextLabel { id: parentName }
    JR.TextLabel { id: parentPhone }
    JR.TextLabel { id: parentEmail }
    JR.ViewObject { id: contact; active: false }
    JR.ViewObject {
        id: loadingModel
        active: false
    }
    ReloadLayout {
        id: contentLayout
        layout: panelRoot
        onRebuildRequested: content.forceLayout()
    }
    ProfileManager {
        id: manager
        viewObject: panelRoot
        profileNameTMP: parentName
        profilePhoneTMP: parentPhone
        profileEmailTMP: parentEmail
        profileStudentPrefab: studentCard.student
        profileStudentParent: contentLayout
        profileContact: contact
        loadingIcon: loadingModel
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        objectName: "profileScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.height + 32
        boundsBehavior: Flickable.StopAtBounds
        // Cards without their data are not shown: the load state says why.
        visible: manager.loadState.status === LoadState.Loaded
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14

            Rectangle {
                objectName: "profileParentCard"
                width: content.width
                height: parentColumn.implicitHeight + 32
                radius: 14
                color: Theme.primary

                ColumnLayout {
                    id: parentColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 6
                    RowLayout {
                        spacing: 14
                        Rectangle {
                            width: 56
                            height: 56
                            radius: 28
                            color: Theme.primaryCircle
                            Label {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: "person"
                                font.family: Theme.iconFont
                                font.pixelSize: 34
                                color: Theme.primary
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                textFormat: Text.PlainText
                                text: "Apoderado"
                                font.pixelSize: 12
                                color: Theme.textOnPrimarySoft
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "profileName"
                                Layout.fillWidth: true
                                text: parentName.text
                                font.pixelSize: 20
                                font.weight: Font.Medium
                                color: Theme.textOnPrimary
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                    RowLayout {
                        Layout.topMargin: 6
                        spacing: 8
                        visible: parentPhone.text.length > 0
                        Label { textFormat: Text.PlainText; text: "phone"; font.family: Theme.iconFont; font.pixelSize: 18; color: Theme.textOnPrimarySoft }
                        Label { textFormat: Text.PlainText; objectName: "profilePhone"; text: parentPhone.text; color: Theme.textOnPrimary }
                    }
                    RowLayout {
                        spacing: 8
                        visible: parentEmail.text.length > 0
                        Label { textFormat: Text.PlainText; text: "mail_outline"; font.family: Theme.iconFont; font.pixelSize: 18; color: Theme.textOnPrimarySoft }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "profileEmail"
                            Layout.fillWidth: true
                            text: parentEmail.text
                            color: Theme.textOnPrimary
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                text: "Mi hijo o hija"
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Theme.textStrong
            }
            ProfileStudentCard {
                id: studentCard
                width: content.width
                viewObject: panelRoot
                visible: manager.childrenState.status !== LoadState.Empty
            }
            LoadStateView {
                name: "profileChildren"
                load: manager.childrenState
                width: content.width
            }

            Rectangle {
                objectName: "profileContact"
                visible: contact.active
                width: content.width
                height: contactColumn.implicitHeight + 28
                radius: 14
                color: Theme.primaryWash
                ColumnLayout {
                    id: contactColumn
                    x: 16
                    y: 14
                    width: parent.width - 32
                    spacing: 4
                    Label {
                        textFormat: Text.PlainText
                        text: "¿Algún dato no está al día?"
                        font.weight: Font.Medium
                        color: Theme.textStrong
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Escríbenos desde Mensajes o acércate a la dirección del jardín y lo actualizamos."
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    LoadStateView {
        name: "profile"
        load: manager.loadState
        anchors.centerIn: parent
        width: parent.width
    }
}
