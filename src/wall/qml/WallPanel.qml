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
        cacheBuffer: 800
        flickDeceleration: scrollModel.inertia ? 1500 : 100000
        model: postParentModel.model
        ScrollBar.vertical: ScrollBar {}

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
        }
    }
    Component {
        id: endComponent
        EndOfWallCard {
            shown: parent && parent.object ? parent.object.active : false
            width: parent ? parent.width : 0
        }
    }
    Component {
        id: loadingComponent
        Item {
            width: parent ? parent.width : 0
            height: loadingModel.active ? loadingModel.height + 16 : 0
            visible: loadingModel.active
            LoadingIconView {
                anchors.centerIn: parent
                width: loadingModel.width
                height: loadingModel.height
                active: loadingModel.active
            }
        }
    }

    // Before the first page the indicator sits in the middle of the screen.
    LoadingIconView {
        objectName: "wallFirstLoading"
        anchors.centerIn: parent
        width: loadingModel.width
        height: loadingModel.height
        active: loadingModel.active && !wall.loadingIconInWall
    }
}
