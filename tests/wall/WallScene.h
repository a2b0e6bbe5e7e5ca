/*
 * Assembles a wall from plain objects, without QML, so that a test can load pages and look at the
 * resulting cards. The constructor hides the icon, first post and panel, hands the manager its
 * objects and completes it last, once the page size is set too. Tests then read cards and titles
 * back from the manager or move the scroll view.
 */
#pragma once

#include "wall/PostManager.h"
#include "wall/PostObject.h"

namespace jardin::test {

struct WallScene {
    Container postParent;
    ScrollView postScroll;
    Picture loadingIcon;
    ViewObject firstPost;
    ViewObject panel;
    PostObject prefab;
    // Declared last so that it is destroyed first, while the objects it was given pointers to
    // still exist.
    PostManager manager;

    explicit WallScene(int pageSize = 5) {
        loadingIcon.setActive(false);
        firstPost.setActive(false);
        panel.setActive(false);
        postScroll.setInertia(false);
        prefab.onlyTextPostSprite = QStringLiteral("qrc:/sprites/only-text.png");
        manager.setPanelID(QStringLiteral("wall"));
        manager.setViewObject(&panel);
        manager.setPostParent(&postParent);
        manager.setPostScroll(&postScroll);
        manager.setLoadingIcon(&loadingIcon);
        manager.setFirstPost(&firstPost);
        manager.setPostObjetctPrefab(&prefab);
        manager.postToLoadPerPage = pageSize;
        manager.complete();
    }
    QList<PostObject*> cards() const { return manager.postCards(); }
    QStringList titles() const {
        QStringList out;
        for (auto* card : cards())
            out << card->postData().title;
        return out;
    }
    // Scrolls so that the bottom of the view is `pastEnd` units beyond the end of the content.
    void scrollToEnd(qreal pastEnd) {
        postScroll.setViewportHeight(600);
        postScroll.setContentHeight(3000);
        // With pastEnd 50 the offset is 2450, which puts the bottom of the 600-unit view at 3050.
        postScroll.setContentY(3000 - 600 + pastEnd);
    }
};

}  // namespace jardin::test
