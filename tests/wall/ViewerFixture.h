#pragma once

#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

namespace jardin::test {

// A viewer with its view elements, as the viewer's QML sets it up: the controller sits on the
// overlay, hidden (so disabled) until shown; the downloader stays enabled for attachments.
struct ViewerFixture {
    ViewObject root;
    ViewObject panel;
    Picture rawImage;
    TextLabel loading;
    ViewObject controls;
    ImageDownloader downloader;
    MultimediaPanelManager manager;

    ViewerFixture() {
        panel.setActive(false);
        loading.setActive(false);
        controls.setActive(false);
        downloader.setViewObject(&root);
        downloader.complete();
        manager.setViewObject(&panel);
        manager.setCanvasRect(QSizeF(360, 640));
        manager.setProperty("imageDownloader", QVariant::fromValue(&downloader));
        manager.setProperty("multimediaPanel", QVariant::fromValue(&panel));
        manager.setProperty("multimediaRawIMG", QVariant::fromValue(&rawImage));
        manager.setProperty("videoControlerObjects", QVariant::fromValue(&controls));
        manager.setProperty("loadingTMP", QVariant::fromValue(&loading));
        manager.complete();
    }
};

}  // namespace jardin::test
