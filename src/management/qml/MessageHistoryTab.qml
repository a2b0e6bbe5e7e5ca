import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Management

// The conversation history: the conversations sent ("Enviadas") and the families' own
// conversations ("Familias") as two lists with their unread marks, and for the tapped entry a
// details sheet with the details text, the receiver groups and the receiving users; a user opens
// that user's conversation thread.
Item {
    id: root

    required property TechaerMessageManager history
    required property JR.Container entries
    required property JR.Container defaultEntries
    required property JR.Container users
    required property JR.TextLabel detailsText
    required property JR.TextLabel receiversText
    property bool loaded: false
    // The families' list is the one shown.
    readonly property bool showingFamilies: lists.currentIndex === 1

    property bool sheetOpen: false

    Rectangle { anchors.fill: parent; color: Theme.background }

    // One entry of either list.
    component EntryRow: ItemDelegate {
        id: entryRow
        required property HistoryListElementPrefab object
        required property int index
        property string prefix
        objectName: prefix + index
        // The entry goes before its row when the list is rebuilt.
        readonly property bool unread: object ? object.redCircle.active : false
        readonly property string title: object ? object.elementTitle.text : ""
        readonly property bool selected: object ? object.selected : false
        Accessible.name: "Ver conversación: " + title + (unread ? ", mensajes sin leer" : "")
        width: ListView.view.width - 24
        x: 12
        height: Math.max(Theme.touchTarget + 8, entryText.implicitHeight + 24)
        background: Rectangle {
            radius: 10
            color: entryRow.selected ? Theme.primarySoft : Theme.surface
            border.color: entryRow.selected ? Theme.primary : Theme.cardBorder
        }
        contentItem: RowLayout {
            spacing: 8
            Icon {
                text: root.showingFamilies ? "person" : "forum"
                color: Theme.iconMuted
            }
            Label {
                textFormat: Text.PlainText
                id: entryText
                Layout.fillWidth: true
                text: entryRow.title
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                color: Theme.textBody
                font.weight: entryRow.unread ? Font.Medium : Font.Normal
            }
            AlertDot {
                objectName: entryRow.objectName + "Unread"
                model: entryRow.object ? entryRow.object.redCircle : null
            }
            Icon {
                text: "chevron_right"
                color: Theme.iconMuted
            }
        }
        onClicked: {
            if (!entryRow.object)
                return
            entryRow.object.OnElementClicked()
            root.sheetOpen = true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: lists
            objectName: "messageHistoryLists"
            Layout.fillWidth: true
            Material.accent: Theme.primary
            Material.background: Theme.background
            TabButton {
                objectName: "messageHistoryList_sent"
                Accessible.name: "Conversaciones enviadas"
                text: "Enviadas"
                height: Theme.touchTarget
            }
            TabButton {
                objectName: "messageHistoryList_families"
                Accessible.name: "Conversaciones con cada familia"
                text: "Familias"
                height: Theme.touchTarget
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: lists.currentIndex

            ListView {
                id: sentList
                objectName: "messageHistoryList"
                clip: true
                topMargin: 8
                bottomMargin: 8
                spacing: 6
                model: root.entries.model
                ScrollBar.vertical: ScrollBar {}
                delegate: EntryRow { prefix: "messageHistoryEntry" }
            }
            ListView {
                id: familyList
                objectName: "familyHistoryList"
                clip: true
                topMargin: 8
                bottomMargin: 8
                spacing: 6
                model: root.defaultEntries.model
                ScrollBar.vertical: ScrollBar {}
                delegate: EntryRow { prefix: "familyHistoryEntry" }
            }
        }
    }

    LoadingIconView {
        objectName: "messageHistoryLoading"
        anchors.centerIn: parent
        width: 56
        height: 56
        active: root.history.loading && !root.sheetOpen
                && (root.showingFamilies ? familyList.count : sentList.count) === 0
    }

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 64
        visible: root.loaded && !root.history.loading
                 && (root.showingFamilies ? familyList.count : sentList.count) === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.showingFamilies ? "Aún no tienes conversaciones con las familias."
                                   : "Aún no has enviado conversaciones."
        color: Theme.textSecondary
    }

    // The details sheet.
    Rectangle {
        anchors.fill: parent
        visible: root.sheetOpen
        color: Theme.scrimLight
        MouseArea {
            objectName: "messageHistoryDetailsScrim"
            Accessible.name: "Cerrar detalles"
            anchors.fill: parent
            onClicked: root.sheetOpen = false
        }
    }
    Rectangle {
        id: sheet
        objectName: "messageHistoryDetails"
        visible: root.sheetOpen
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height * 0.85
        radius: 16
        color: Theme.surface
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Detalles"
                    font.pixelSize: Theme.titleSize
                    font.weight: Font.Medium
                    color: Theme.textStrong
                }
                ToolButton {
                    objectName: "messageHistoryCloseDetails"
                    Accessible.name: "Cerrar detalles"
                    implicitWidth: Theme.touchTarget
                    implicitHeight: Theme.touchTarget
                    contentItem: Icon { text: "close"; color: Theme.iconMenu; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: root.sheetOpen = false
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: detailsColumn.implicitHeight
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: detailsColumn
                    width: parent.width
                    spacing: 8

                    LoadingIconView {
                        objectName: "messageHistoryDetailsLoading"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        active: root.history.loading && root.detailsText.text === ""
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "messageHistoryDetailsText"
                        Layout.fillWidth: true
                        text: root.detailsText.text
                        wrapMode: Text.WordWrap
                        color: Theme.textBody
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Destinatarios"
                        font.weight: Font.Medium
                        color: Theme.textStrong
                        visible: root.receiversText.text !== ""
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "messageHistoryReceivers"
                        Layout.fillWidth: true
                        text: root.receiversText.text.trim()
                        wrapMode: Text.WordWrap
                        color: Theme.textSecondary
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Familias que la recibieron"
                        font.weight: Font.Medium
                        color: Theme.textStrong
                        visible: userRepeater.count > 0
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Toca una familia para abrir su conversación."
                        wrapMode: Text.WordWrap
                        font.pixelSize: Theme.captionSize
                        color: Theme.textHint
                        visible: userRepeater.count > 0
                    }
                    Repeater {
                        id: userRepeater
                        model: root.users.model
                        delegate: ItemDelegate {
                            id: userRow
                            required property MessageUserReceiverObject object
                            required property int index
                            objectName: "messageHistoryUser" + index
                            readonly property string name: object ? object.receiverNameTMP.text : ""
                            Accessible.name: "Abrir la conversación con " + name
                            Layout.fillWidth: true
                            Layout.preferredHeight: Theme.touchTarget + 8
                            background: Rectangle {
                                radius: 10
                                color: userRow.down ? Theme.surfacePressed : Theme.surfaceRaised
                                border.color: Theme.entryBorder
                            }
                            contentItem: RowLayout {
                                spacing: 8
                                Icon { text: "account_circle"; color: Theme.iconMuted }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: userRow.name
                                    elide: Text.ElideRight
                                    color: Theme.textBody
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: userRow.object && userRow.object.seen ? "Leído" : "Sin leer"
                                    font.pixelSize: Theme.captionSize
                                    color: Theme.textHint
                                }
                                Icon { text: "chat"; color: Theme.primary }
                            }
                            onClicked: if (userRow.object) userRow.object.OnClick()
                        }
                    }
                }
            }
        }
    }
}
