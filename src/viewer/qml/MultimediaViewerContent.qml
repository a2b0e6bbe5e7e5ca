import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Jardin.Runtime as JR
import Jardin.Wall
import Jardin.Ui

// The viewer's overlay: a zoomable picture or a video, over black. MultimediaViewer creates it
// when the viewer first opens; the video output and player exist from the first video on.
Item {
    id: root

    required property MultimediaPanelManager viewer
    required property ZoomImage zoom
    required property JR.ViewObject panel
    required property JR.Picture picture
    required property JR.ViewObject videoControls
    required property JR.TextLabel loading
    required property JR.ScrollView scroll

    readonly property bool showingVideo: root.picture.picture === root.viewer.videoTexture

    Binding { target: root.scroll; property: "contentX"; value: flick.contentX }
    Binding { target: root.scroll; property: "contentY"; value: flick.contentY }
    Binding { target: root.scroll; property: "contentWidth"; value: flick.contentWidth }
    Binding { target: root.scroll; property: "contentHeight"; value: flick.contentHeight }
    Binding { target: root.scroll; property: "viewportWidth"; value: flick.width }
    Binding { target: root.scroll; property: "viewportHeight"; value: flick.height }
    Connections {
        target: root.scroll
        function onContentXChanged() {
            if (Math.abs(flick.contentX - root.scroll.contentX) > 0.5)
                flick.contentX = root.scroll.contentX
        }
        function onContentYChanged() {
            if (Math.abs(flick.contentY - root.scroll.contentY) > 0.5)
                flick.contentY = root.scroll.contentY
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.viewerBackground }

    PinchArea {
        id: pinchArea
        objectName: "viewerPinchArea"
        anchors.fill: parent
        visible: !root.showingVideo
        onPinchStarted: pinch => {
            root.zoom.OnPointerDown(2)
            root.zoom.UpdateTouches([pinch.point1, pinch.point2])
        }
        onPinchUpdated: pinch => root.zoom.UpdateTouches([pinch.point1, pinch.point2])
        onPinchFinished: {
            root.zoom.UpdateTouches([])
            root.zoom.OnPointerUp()
        }

        Flickable {
            id: flick
            objectName: "viewerFlickable"
            anchors.fill: parent
            interactive: root.scroll.active
            clip: true
            contentWidth: Math.max(width, pictureItem.width * pictureItem.scale)
            contentHeight: Math.max(height, pictureItem.height * pictureItem.scale)

            Image {
                id: pictureItem
                objectName: "viewerPicture"
                width: root.picture.width > 0 ? root.picture.width : root.width
                height: root.picture.height > 0 ? root.picture.height : root.height
                scale: root.picture.scale
                transformOrigin: Item.TopLeft
                x: (flick.contentWidth - width * scale) / 2
                y: (flick.contentHeight - height * scale) / 2
                source: root.showingVideo ? "" : root.picture.picture
                sourceSize: Qt.size(Math.max(1, root.width), Math.max(1, root.height))
                asynchronous: true
                fillMode: Image.PreserveAspectFit

                TapHandler {
                    objectName: "viewerTap"
                    onPressedChanged: pressed ? root.zoom.OnPointerDown(1) : root.zoom.OnPointerUp()
                }
            }
        }
    }

    // The video output and the player exist from the first video on: making them starts the
    // platform's media stack.
    Loader {
        id: videoOutputLoader
        anchors.fill: parent
        active: root.viewer.videoWanted
        visible: root.showingVideo
        sourceComponent: VideoOutput {
            id: videoOutput
            objectName: "viewerVideo"
            fillMode: VideoOutput.PreserveAspectFit

            MediaPlayer {
                id: player
                objectName: "viewerVideoPlayer"
                videoOutput: videoOutput
                audioOutput: AudioOutput {}
            }
            Binding { target: root.viewer; property: "videoPlayer"; value: player }

            MouseArea {
                objectName: "viewerVideoArea"
                anchors.fill: parent
                Accessible.name: "Mostrar controles del video"
                onClicked: root.videoControls.active = !root.videoControls.active
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "viewerLoading"
        anchors.centerIn: parent
        visible: root.loading.active
        text: "Cargando video…"
        color: Theme.textOnPrimary
        font.pixelSize: 16
    }

    Label {
        textFormat: Text.PlainText
        objectName: "viewerVideoError"
        anchors.centerIn: parent
        width: parent.width - 64
        visible: root.showingVideo && text !== ""
        text: root.viewer.videoError
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textOnPrimary
        font.pixelSize: 16
    }

    Row {
        objectName: "videoControls"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 24
        visible: root.showingVideo && root.videoControls.active
        RoundButton {
            objectName: "playVideoButton"
            Accessible.name: "Reproducir video"
            width: 56
            height: 56
            text: "\ue037" // play_arrow
            font.family: Theme.iconFont
            font.pixelSize: 30
            enabled: !root.viewer.videoPlayer || root.viewer.videoPlayer.playbackState !== MediaPlayer.PlayingState
            onClicked: root.viewer.PlayVideo()
        }
        RoundButton {
            objectName: "pauseVideoButton"
            Accessible.name: "Pausar video"
            width: 56
            height: 56
            text: "\ue034" // pause
            font.family: Theme.iconFont
            font.pixelSize: 30
            enabled: !!root.viewer.videoPlayer && root.viewer.videoPlayer.playbackState === MediaPlayer.PlayingState
            onClicked: root.viewer.PauseVideo()
        }
    }

    RoundButton {
        objectName: "closeViewerButton"
        Accessible.name: "Cerrar visor"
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
            root.viewer.CloseImage()
            root.viewer.ClearOutRenderTexture()
            root.zoom.RestartSize()
            root.panel.active = false
        }
    }
}
