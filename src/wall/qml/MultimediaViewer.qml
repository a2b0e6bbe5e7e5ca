import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Jardin.Runtime as JR
import Jardin.Wall
import Jardin.Ui

// The scene's full-screen viewer: a zoomable picture or a video, over black.
Item {
    id: root

    readonly property MultimediaPanelManager viewer: manager
    readonly property ZoomImage zoom: zoomImage

    visible: panelModel.active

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
        viewObject: viewerRoot
        canvasRect: Qt.size(root.width, root.height)
        imageDownloader: viewerDownloader
        multimediaPanel: panelModel
        multimediaRawIMG: rawImgModel
        videoControlerObjects: videoControlsModel
        loadingTMP: loadingModel
    }
    ZoomImage {
        id: zoomImage
        viewObject: viewerRoot
        myImage: rawImgModel
        scrollRect: zoomScroll
    }

    readonly property bool showingVideo: rawImgModel.picture === manager.videoTexture

    Binding { target: zoomScroll; property: "contentX"; value: flick.contentX }
    Binding { target: zoomScroll; property: "contentY"; value: flick.contentY }
    Binding { target: zoomScroll; property: "contentWidth"; value: flick.contentWidth }
    Binding { target: zoomScroll; property: "contentHeight"; value: flick.contentHeight }
    Binding { target: zoomScroll; property: "viewportWidth"; value: flick.width }
    Binding { target: zoomScroll; property: "viewportHeight"; value: flick.height }
    Connections {
        target: zoomScroll
        function onContentXChanged() {
            if (Math.abs(flick.contentX - zoomScroll.contentX) > 0.5)
                flick.contentX = zoomScroll.contentX
        }
        function onContentYChanged() {
            if (Math.abs(flick.contentY - zoomScroll.contentY) > 0.5)
                flick.contentY = zoomScroll.contentY
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.viewerBackground }

    PinchArea {
        id: pinchArea
        objectName: "viewerPinchArea"
        anchors.fill: parent
        visible: !root.showingVideo
        onPinchStarted: pinch => {
            zoomImage.OnPointerDown(2)
            zoomImage.UpdateTouches([pinch.point1, pinch.point2])
        }
        onPinchUpdated: pinch => zoomImage.UpdateTouches([pinch.point1, pinch.point2])
        onPinchFinished: {
            zoomImage.UpdateTouches([])
            zoomImage.OnPointerUp()
        }

        Flickable {
            id: flick
            objectName: "viewerFlickable"
            anchors.fill: parent
            interactive: zoomScroll.active
            clip: true
            contentWidth: Math.max(width, picture.width * picture.scale)
            contentHeight: Math.max(height, picture.height * picture.scale)

            Image {
                id: picture
                objectName: "viewerPicture"
                width: rawImgModel.width > 0 ? rawImgModel.width : root.width
                height: rawImgModel.height > 0 ? rawImgModel.height : root.height
                scale: rawImgModel.scale
                transformOrigin: Item.TopLeft
                x: (flick.contentWidth - width * scale) / 2
                y: (flick.contentHeight - height * scale) / 2
                source: root.showingVideo ? "" : rawImgModel.picture
                sourceSize: Qt.size(Math.max(1, root.width), Math.max(1, root.height))
                asynchronous: true
                fillMode: Image.PreserveAspectFit

                TapHandler {
                    objectName: "viewerTap"
                    onPressedChanged: pressed ? zoomImage.OnPointerDown(1) : zoomImage.OnPointerUp()
                }
            }
        }
    }

    // The video output exists only while a video is shown: creating it starts the media stack.
    Loader {
        id: videoOutputLoader
        anchors.fill: parent
        active: root.showingVideo || manager.videoPlayer !== null
        visible: root.showingVideo
        sourceComponent: VideoOutput {
            id: videoOutput
            objectName: "viewerVideo"
            fillMode: VideoOutput.PreserveAspectFit

            function attach() {
                if (manager.videoPlayer)
                    manager.videoPlayer.videoOutput = videoOutput
            }
            Component.onCompleted: attach()
            Connections {
                target: manager
                function onVideoPlayerChanged() { videoOutput.attach() }
            }

            MouseArea {
                objectName: "viewerVideoArea"
                anchors.fill: parent
                onClicked: videoControlsModel.active = !videoControlsModel.active
            }
        }
    }

    Label {
        objectName: "viewerLoading"
        anchors.centerIn: parent
        visible: loadingModel.active
        text: "Cargando video…"
        color: Theme.textOnPrimary
        font.pixelSize: 16
    }

    Row {
        objectName: "videoControls"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 24
        visible: root.showingVideo && videoControlsModel.active
        RoundButton {
            objectName: "playVideoButton"
            width: 56
            height: 56
            text: "\ue037" // play_arrow
            font.family: Theme.iconFont
            font.pixelSize: 30
            enabled: !manager.videoPlayer || manager.videoPlayer.playbackState !== MediaPlayer.PlayingState
            onClicked: manager.PlayVideo()
        }
        RoundButton {
            objectName: "pauseVideoButton"
            width: 56
            height: 56
            text: "\ue034" // pause
            font.family: Theme.iconFont
            font.pixelSize: 30
            enabled: !!manager.videoPlayer && manager.videoPlayer.playbackState === MediaPlayer.PlayingState
            onClicked: manager.PauseVideo()
        }
    }

    RoundButton {
        objectName: "closeViewerButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: 48
        height: 48
        text: "\ue5cd" // close
        font.family: Theme.iconFont
        font.pixelSize: 26
        Material.background: Theme.scrimLight
        Material.foreground: Theme.textOnPrimary
        onClicked: {
            manager.CloseImage()
            manager.ClearOutRenderTexture()
            zoomImage.RestartSize()
            panelModel.active = false
        }
    }
}
