/*
 * Shows the video in the scene's enabled viewer, if there is one, then logs its path and starts a
 * routine that just waits for the next frame.
 */
#include "ExtractVideoFrame.h"

#include "runtime/Awaitables.h"
#include "runtime/Scene.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/WallLog.h"

namespace jardin {

void ExtractVideoFrame::InitVideo(const QString& videoURL) {
    if (auto* viewer = Scene::findEnabled<MultimediaPanelManager>())
        viewer->ShowMultimediaPanel(MultimediaType::video, videoURL);
    qCInfo(lcWall).noquote() << "InitVideo, video path: " + videoURL;
    routines.start(captureFrameRoutine());
}

Routine ExtractVideoFrame::captureFrameRoutine() {
    co_await nextFrame();
}

}  // namespace jardin
