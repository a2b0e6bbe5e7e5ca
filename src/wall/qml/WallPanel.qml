import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Wall

// The family wall: a feed of post cards, newest first, with the next page asked for near the end.
Item {
    id: root

    readonly property PostManager panelObject: wall
    property alias panelID: wall.panelID
    property alias postToLoadPerPage: wall.postToLoadPerPage
    property alias active: panelRoot.active

    visible: panelRoot.active

    JR.ViewObject { id: panelRoot; active: false }
    JR.Container { id: postParentModel }
    JR.ScrollView { id: scrollModel }
    JR.Picture { id: loadingModel; active: false }
    JR.ViewObject { id: firstPostModel; active: false }
    PostObject {
        id: cardTemplate
        tileSize: Qt.size(Math.max(1, list.width - 48), Math.max(1, (list.width - 48) * 0.75))
        nullProfilePicture: "qrc:/qt/qml/Jardin/Wall/qml/placeholder-picture.svg"
    }

    PostManager {
        id: wall
        panelID: "wall"
        viewObject: panelRoot
        postObjetctPrefab: cardTemplate
        postParent: postParentModel
        postScroll: scrollModel
        loadingIcon: loadingModel
        firstPost: firstPostModel
        loadAheadDistance: 400
    }

    // The list's real scroll position, both ways.
    Binding { target: scrollModel; property: "contentY"; value: list.contentY - list.originY }
    Binding { target: scrollModel; property: "contentHeight"; value: list.contentHeight }
    Binding { target: scrollModel; property: "viewportHeight"; value: list.height }
    Binding { target: scrollModel; property: "viewportWidth"; value: list.width }
    Connections {
        target: scrollModel
        function onContentYChanged() {
            const wanted = scrollModel.contentY + list.originY
            if (Math.abs(list.contentY - wanted) > 0.5)
                list.contentY = wanted
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ListView {
        id: list
        objectName: "wallList"
        anchors.fill: parent
        topMargin: 12
        bottomMargin: 12
        spacing: 12
        // Cards this far beyond the screen keep their delegates (and their decoded pictures);
        // the list lets the others go. No current item, which the list would keep forever.
        cacheBuffer: 800
        currentIndex: -1
        flickDeceleration: scrollModel.inertia ? 1500 : 100000
        model: postParentModel.model
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: wall.loadState.pullReleased(-verticalOvershoot)

        delegate: Loader {
            id: row
            required property QtObject object
            required property string kind
            width: ListView.view.width
            sourceComponent: kind === "PostObject" ? cardComponent
                           : kind === "Picture" ? loadingComponent : endComponent
        }
    }

    Component {
        id: cardComponent
        PostCard {
            post: parent ? parent.object : null
            width: parent ? parent.width : 0
            expandedTextHeight: Math.max(200, list.height * 0.6)
        }
    }
    Component {
        id: endComponent
        EndOfWallCard {
            // An empty wall says so itself, without the end card under it.
            shown: parent && parent.object ? parent.object.active
                                             && wall.loadState.status !== LoadState.Empty : false
            width: parent ? parent.width : 0
        }
    }
    // The indicator's place at the foot of the list: how the latest further page went, its
    // spinner or its failure with "Reintentar".
    Component {
        id: loadingComponent
        LoadStateView {
            name: "wallPage"
            load: wall.pageState
            width: parent ? parent.width : 0
        }
    }

    // The first page: its spinner, the empty wall or its failure, in the middle of the screen.
    LoadStateView {
        name: "wall"
        load: wall.loadState
        anchors.centerIn: parent
        width: parent.width
    }
}
