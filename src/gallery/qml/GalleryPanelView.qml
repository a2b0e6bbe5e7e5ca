import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Runtime as JR
import Jardin.Ui
import Jardin.Gallery

// The gallery panel: a three-column grid of square cells, filled progressively by GaleryManager,
// which asks for the next page as the grid nears its end; how that page went shows at its foot.
// The preload zone is the band of the last half row at the bottom of the visible grid.
Item {
    id: root

    readonly property GaleryManager galeryManager: manager
    readonly property PreloadGalleryImages preloadZone: preload
    property alias panelID: manager.panelID
    property alias active: panelRoot.active

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    JR.Container {
        id: cells
    }
    JR.ViewObject {
        id: loadingModel
        active: false
    }
    JR.ScrollView {
        id: scroll
        contentX: gridView.contentX
        contentY: gridView.contentY
        contentWidth: gridView.contentWidth
        contentHeight: gridView.contentHeight
        viewportWidth: gridView.width
        viewportHeight: gridView.height
    }
    GaleryManager {
        id: manager
        viewObject: panelRoot
        thumbnailsParent: cells
        loadingIcon: loadingModel
        thumbnailsScroll: scroll
        loadAheadDistance: gridView.height
        cellSize: gridView.cellWidth
    }
    PreloadGalleryImages {
        id: preload
        viewObject: panelRoot
        scrollView: scroll
        thumbnailsParent: cells
        columns: 3
        cellHeight: gridView.cellHeight
        zoneTop: gridView.height - gridView.cellHeight / 2
        zoneHeight: gridView.cellHeight / 2
    }

    Rectangle {
        anchors.fill: parent
        color: Material.background
    }

    GridView {
        id: gridView
        objectName: "galleryGrid"
        anchors.fill: parent
        clip: true
        cellWidth: Math.floor(width / 3)
        cellHeight: cellWidth
        model: cells.model
        delegate: GaleryThumbnailView {
            required property GaleryThumbnail object
            cell: object
            width: gridView.cellWidth
            height: gridView.cellHeight
        }
        footer: LoadStateView {
            name: "galleryPage"
            load: manager.pageState
            width: gridView.width
        }
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: manager.loadState.pullReleased(-verticalOvershoot)
    }

    LoadStateView {
        name: "gallery"
        load: manager.loadState
        anchors.centerIn: parent
        width: parent.width
    }
}
