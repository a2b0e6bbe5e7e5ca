import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Audience
import Jardin.Management
import Jardin.Profiles

// "Cursos": the course drop-down and the children of the chosen course, each with the red circle
// of unread messages from their guardian; a tap opens the child's information.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    property alias panelID: panel.panelID
    // The staff message history's list, whose unread marks the entries mirror.
    property HistoryList historyList
    readonly property GetAlumni students: alumni
    readonly property TeacherFiltersManager courseFilters: filters

    visible: panelRoot.active

    JR.ViewObject { id: panelRoot; active: false }
    PanelObject { id: panel; viewObject: panelRoot }

    // The drop-down's filters and the receivers their refresh yields (not shown here).
    JR.Dropdown { id: courseDropdown }
    JR.Container { id: courseDropdownRows }
    JR.Container { id: receiverEntries }
    JR.Container { id: chosenReceiverEntries }
    ReceiversList { id: courseReceivers; receiverElementsParent: receiverEntries }
    ReceiversList { id: chosenReceivers; receiverElementsParent: chosenReceiverEntries }
    TeacherFiltersManager {
        id: filters
        filterType: TeacherFiltersManager.DROPDOWN
        dropdown: courseDropdown
        contentDropdown: courseDropdownRows
        receiversListDeselected: courseReceivers
        receiversListSelected: chosenReceivers
    }
    Connections {
        target: courseDropdown
        function onValueChanged() { filters.OnRefreshListClicked() }
    }

    JR.Container { id: studentEntries }
    GetAlumni {
        id: alumni
        viewObject: panelRoot
        filtersManager: filters
        historyList: root.historyList
        contentTransform: studentEntries
        loadingIcon: loading.viewObject
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.touchTarget + 24
            color: Theme.surface
            FilterDropdownView {
                objectName: "courseDropdown"
                Accessible.name: "Curso"
                anchors.fill: parent
                anchors.margins: 12
                manager: filters
                dropdown: courseDropdown
                rows: courseDropdownRows
                placeholder: "Cargando cursos…"
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.divider
            }
        }

        ListView {
            id: list
            objectName: "studentList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Only the shown entries get a row.
            model: JR.ShownChildrenModel { container: studentEntries }
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                required property var object
                required property int index
                objectName: "studentEntry" + index
                Accessible.name: "Ver ficha de " + object.text.text
                width: list.width
                height: Theme.touchTarget + 16
                padding: 16
                onClicked: object.LoadData()
                contentItem: RowLayout {
                    spacing: 14
                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 20
                        color: Theme.primaryCircle
                        Label {
                            anchors.centerIn: parent
                            text: "child_care"
                            font.family: Theme.iconFont
                            font.pixelSize: 22
                            color: Theme.primary
                        }
                        AlertDot {
                            objectName: "studentUnread" + index
                            anchors.right: parent.right
                            anchors.top: parent.top
                            model: object.redCircle
                        }
                    }
                    Label {
                        objectName: "studentName" + index
                        Layout.fillWidth: true
                        text: object.text.text
                        color: Theme.textBody
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Label {
                        text: "chevron_right"
                        font.family: Theme.iconFont
                        font.pixelSize: Theme.iconSize
                        color: Theme.iconMuted
                    }
                }
                background: Rectangle {
                    color: parent.down ? Theme.surfacePressed : Theme.surface
                    Rectangle {
                        anchors.bottom: parent.bottom
                        x: 70
                        width: parent.width - 70
                        height: 1
                        color: Theme.dividerSoft
                    }
                }
            }

            Label {
                objectName: "studentListEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: alumni.loaded && alumni.shownCount === 0 && !loading.active
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: studentEntries.count > 0 ? "No hay niños ni niñas en este curso."
                                               : "No hay cursos para mostrar."
                color: Theme.textSecondary
            }
        }
    }

    LoadingIconView {
        id: loading
        anchors.centerIn: parent
    }
}
