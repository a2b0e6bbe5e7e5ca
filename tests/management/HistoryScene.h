/*
 * Builds a post or event history screen from plain objects, so a test can drive its manager
 * without a view. The template holds what both screens share and wires it to the manager and the
 * deleter; the derived scenes choose the delete service and parameter key, then attach their own
 * panels and preview parent. Nothing is loaded here: a test starts the build through the manager
 * and reads the entries back from their container.
 */
#pragma once

#include <QCoreApplication>
#include "management/TeacherCalendarManager.h"
#include "management/TeacherPostManager.h"

namespace jardin::test {

// What the view binds for one history screen with its delete component.
template <typename Manager>
struct HistoryScene {
    ViewObject panelRoot;
    Container entries;
    Container preview;
    HistoryList list;
    TextLabel detailsText;
    TextLabel receiversText;
    InfoPanel details;
    InfoPanel receivers;
    ViewObject deleteRoot;
    ViewObject confirmPanel;
    ViewObject feedbackPanel;
    Button confirmButton;
    DeleteManagementElementManager deleter;
    Manager manager;

    // The setters come before the complete() calls, and the manager completes last, after the
    // panels and the deleter it works with.
    HistoryScene(GameServices deleteService, const QString& key) {
        details.setContent(&detailsText);
        receivers.setContent(&receiversText);
        confirmPanel.setActive(false);
        feedbackPanel.setActive(false);
        deleter.setViewObject(&deleteRoot);
        deleter.setConfirmDeletePanel(&confirmPanel);
        deleter.setElementDeletedFeedbackPanel(&feedbackPanel);
        deleter.setConfirmDeleteBtn(&confirmButton);
        deleter.setDeleteService(deleteService);
        deleter.setParamsToReplaceKey(key);
        manager.setViewObject(&panelRoot);
        manager.setHistoryList(&list);
        manager.setListElementParent(&entries);
        manager.setDeleteManagementElement(&deleter);
        details.complete();
        receivers.complete();
        deleter.complete();
        manager.complete();
    }
    // This body runs before any member is destroyed, so the routines stop and pending deletions
    // are carried out while the containers still exist.
    ~HistoryScene() {
        manager.routines.stopAll();
        deleter.routines.stopAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList titles() const {
        QStringList out;
        for (auto* entry : entries.itemsOf<HistoryListElementPrefab>())
            out << entry->elementTitle()->text();
        return out;
    }
    // An index out of range, such as the -1 of a failed indexOf, gives null.
    HistoryListElementPrefab* entry(int index) const {
        return entries.itemsOf<HistoryListElementPrefab>().value(index);
    }
};

struct PostScene : HistoryScene<TeacherPostManager> {
    PostScene() : HistoryScene(GameServices::deletePost, QStringLiteral("POSTID")) {
        // These run after the base constructor, thus after manager.complete(), and must precede
        // the first build or tap.
        manager.setPostInfoPanel(&details);
        manager.setReceiversInfoPanel(&receivers);
        manager.setPostParent(&preview);
    }
};

struct EventScene : HistoryScene<TeacherCalendarManager> {
    EventScene() : HistoryScene(GameServices::deleteEvent, QStringLiteral("EVENTID")) {
        manager.setEventInfoPanel(&details);
        manager.setReceiversInfoPanel(&receivers);
        manager.setCalendarObjectParent(&preview);
    }
};

}  // namespace jardin::test
