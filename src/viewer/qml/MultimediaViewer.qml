import QtQuick
import Jardin.Runtime as JR
import Jardin.Wall

// The scene's multimedia viewer: its controller, zoom and view bindings, which the scene's post
// cards and gallery cells reach at once, and its overlay, which a Loader creates the first time
// the viewer opens (that loads Qt Multimedia, which nothing needs before).
Item {
    id: root

    readonly property MultimediaPanelManager viewer: manager
    readonly property ZoomImage zoom: zoomImage

    visible: panelModel.active

    // The overlay: the controller and the zoom sit on it, so closing it disables them. The
    // downloader stays enabled: message attachments look for an enabled one.
    JR.ViewObject { id: viewerRoot }
    JR.ViewObject { id: panelModel; active: false }
    JR.Picture { id: rawImgModel }
    JR.ViewObject { id: videoControlsModel; active: false }
    JR.TextLabel { id: loadingModel; active: false }
    JR.ScrollView { id: zoomScroll }

    ImageDownloader {
        id: viewerDownloader
        viewObject: viewerRoot
        nullProfilePicture: "qrc:/qt/qml/Jardin/Wall/qml/placeholder-picture.svg"
    }
    MultimediaPanelManager {
        id: manager
        viewObject: panelModel
        canvasRect: Qt.size(root.width, root.height)
        imageDownloader: viewerDownloader
        multimediaPanel: panelModel
        multimediaRawIMG: rawImgModel
        videoControlerObjects: videoControlsModel
        loadingTMP: loadingModel
    }
    ZoomImage {
        id: zoomImage
        viewObject: panelModel
        myImage: rawImgModel
        scrollRect: zoomScroll
    }

    Loader {
        id: overlay
        objectName: "multimediaViewerOverlay"
        anchors.fill: parent
    }
    Connections {
        target: panelModel
        function onActiveChanged() {
            if (panelModel.active && overlay.status === Loader.Null)
                overlay.setSource(Qt.resolvedUrl("MultimediaViewerContent.qml"), {
                    viewer: manager,
                    zoom: zoomImage,
                    panel: panelModel,
                    picture: rawImgModel,
                    videoControls: videoControlsModel,
                    loading: loadingModel,
                    scroll: zoomScroll
                })
        }
    }
}
