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
            // A light row (no control, no layout): a course's first rows are all made in the
            // frame after its answer.
            delegate: Item {
                id: row
                required property var object
                required property int index
                objectName: "studentEntry" + index
                width: ListView.view.width
                height: Theme.touchTarget + 16
                Accessible.role: Accessible.Button
                Accessible.name: "Ver ficha de " + object.text.text
                Accessible.onPressAction: object.LoadData()

                Rectangle {
                    anchors.fill: parent
                    color: tap.pressed ? Theme.surfacePressed : Theme.surface
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 70
                    width: parent.width - 70
                    height: 1
                    color: Theme.dividerSoft
                }
                Rectangle {
                    id: avatar
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 20
                    color: Theme.primaryCircle
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "child_care"
                        font.family: Theme.iconFont
                        font.pixelSize: 22
                        color: Theme.primary
                    }
                    AlertDot {
                        objectName: "studentUnread" + row.index
                        anchors.right: parent.right
                        anchors.top: parent.top
                        model: row.object.redCircle
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "studentName" + row.index
                    anchors.left: avatar.right
                    anchors.leftMargin: 14
                    anchors.right: chevron.left
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.object.text.text
                    color: Theme.textBody
                    font.family: Theme.textFont
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "chevron_right"
                    font.family: Theme.iconFont
                    font.pixelSize: Theme.iconSize
                    color: Theme.iconMuted
                }
                TapHandler {
                    id: tap
                    onTapped: row.object.LoadData()
                }
            }

            Label {
                textFormat: Text.PlainText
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
