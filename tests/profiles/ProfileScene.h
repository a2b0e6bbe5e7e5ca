#pragma once

#include <QCoreApplication>
#include "profiles/ProfileManager.h"
#include "profiles/ProfileStudentUI.h"
#include "runtime/Platform.h"
#include "ui/ReloadLayout.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

namespace jardin::test {

// The panel as the view builds it, with the scene's multimedia viewer.
struct ProfileScene {
    ViewObject panelRoot;
    TextLabel name;
    TextLabel phone;
    TextLabel email;
    ViewObject contact;
    ViewObject loading;
    ReloadLayout panelLayout;
    ReloadLayout studentLayoutA;
    ReloadLayout studentLayoutB;
    ProfileStudentUI student;
    ProfileManager manager;
    ViewObject viewerPanel;
    Picture viewerPicture;
    ImageDownloader downloader;
    MultimediaPanelManager viewer;
    int panelRebuilds = 0;
    // Frame numbers, not a plain count, show whether rebuilds came in the same frame or in later
    // ones.
    QList<quint64> studentRebuildFrames;

    ProfileScene() {
        panelRoot.setActive(false);
        contact.setActive(false);
        viewerPanel.setActive(false);
        panelLayout.setLayout(&panelRoot);
        studentLayoutA.setLayout(&panelRoot);
        studentLayoutB.setLayout(&panelRoot);
        QObject::connect(&panelLayout, &ReloadLayout::rebuildRequested,
                         [this] { ++panelRebuilds; });
        for (ReloadLayout* layout : {&studentLayoutA, &studentLayoutB})
            QObject::connect(layout, &ReloadLayout::rebuildRequested, [this] {
                studentRebuildFrames << Platform::instance().frameClock().frameCount();
            });
        student.layouts() = {&studentLayoutA, &studentLayoutB};
        manager.setViewObject(&panelRoot);
        manager.setProperty("profileNameTMP", QVariant::fromValue(&name));
        manager.setProperty("profilePhoneTMP", QVariant::fromValue(&phone));
        manager.setProperty("profileEmailTMP", QVariant::fromValue(&email));
        manager.setProperty("profileStudentPrefab", QVariant::fromValue(&student));
        manager.setProperty("profileStudentParent", QVariant::fromValue(&panelLayout));
        manager.setProperty("profileContact", QVariant::fromValue(&contact));
        manager.setProperty("loadingIcon", QVariant::fromValue(&loading));
        viewer.setProperty("imageDownloader", QVariant::fromValue(&downloader));
        viewer.setProperty("multimediaPanel", QVariant::fromValue(&viewerPanel));
        viewer.setProperty("multimediaRawIMG", QVariant::fromValue(&viewerPicture));
        downloader.complete();
        viewer.complete();
        student.complete();
        manager.complete();
    }
    ~ProfileScene() {
        manager.SetPanelStatus(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace jardin::test
