#pragma once

#include <QCoreApplication>
#include <QMediaPlayer>
#include "gallery/GaleryManager.h"
#include "runtime/view/ScrollView.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

namespace jardin::test {

// Side of a grid cell, in view units.
inline constexpr qreal kCell = 120;

// The panel as the scene builds it: panel root, grid, loading indicator, viewer.
struct GalleryScene {
    ViewObject panelRoot;
    ViewObject loading;
    Container grid;
    ScrollView scroll;
    GaleryManager manager;
    ViewObject viewerPanel;
    Picture viewerPicture;
    ImageDownloader downloader;
    MultimediaPanelManager viewer;
    QMediaPlayer player;  // what the viewer's view makes for the first video

    GalleryScene() {
        QObject::connect(&viewer, &MultimediaPanelManager::videoWantedChanged,
                         [this] { viewer.setVideoPlayer(&player); });
        panelRoot.setActive(false);
        loading.setActive(false);
        viewerPanel.setActive(false);
        manager.setViewObject(&panelRoot);
        manager.setThumbnailsParent(&grid);
        manager.setLoadingIcon(&loading);
        manager.setCellSize(kCell);
        viewer.setProperty("imageDownloader", QVariant::fromValue(&downloader));
        viewer.setProperty("multimediaPanel", QVariant::fromValue(&viewerPanel));
        viewer.setProperty("multimediaRawIMG", QVariant::fromValue(&viewerPicture));
        downloader.complete();
        viewer.complete();
        manager.complete();
    }
    ~GalleryScene() {
        manager.SetPanelStatus(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace jardin::test
