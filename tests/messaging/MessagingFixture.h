/*
 * Builds the messaging screens in memory for tests, with plain members standing where a scene
 * would supply its objects. MessagingScene wires the conversation list, the thread and the
 * deletion panel through pointers to its own members, then calls complete() on each component.
 * Composer contains such a scene and connects a send button, an attachment area and an alert panel
 * to its thread. Wiring has to come before complete(), and teardown empties the panels while the
 * objects they point to still exist.
 */
#pragma once

#include <QCoreApplication>
#include <QUrlQuery>

#include "DemoAccounts.h"
#include "DemoBackend.h"
#include "TestPlatform.h"
#include "authoring/AttachFileInPostManagement.h"
#include "authoring/MobileAttachFile.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/DeleteMessage.h"
#include "messaging/ExternalMessagePrefab.h"
#include "messaging/LocalMessagePrefab.h"
#include "messaging/MessagesManager.h"
#include "messaging/SendMessageButton.h"
#include "runtime/view/Animator.h"
#include "session/AutoLoginController.h"
#include "session/SystemManagers.h"
#include "ui/AlertPanel.h"

namespace jardin::test {

// A null receiver means every object with a pending deleteLater() in this thread. The deletions
// happen at once, without returning to an event loop, and other posted events stay queued.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The thread and the list as the family scene binds them, with the scene's deletion panel.
struct MessagingScene {
    // Members are destroyed in reverse order, so the views and containers declared first outlive
    // the components that hold pointers to them.
    ViewObject listRoot;
    ViewObject threadRoot;
    ViewObject deleteRoot;
    ViewObject messageInput;
    ViewObject backgroundMessage;
    ViewObject listLoading;
    ViewObject threadLoading;
    Container entries;
    Container messages;
    Picture conversationImage;
    PreviewMessage entryTemplate;
    ConversationMessagesPanel thread;
    MessagesManager list;
    DeleteMessage deletePanel;
    SystemManagers managers;

    MessagingScene() {
        listRoot.setActive(false);
        threadRoot.setActive(false);
        deleteRoot.setActive(false);
        conversationImage.setPicture(QStringLiteral("new-message"));
        entryTemplate.notSeenMessageSprite = QStringLiteral("not-seen");
        entryTemplate.thisImg()->setPicture(QStringLiteral("row"));
        thread.setViewObject(&threadRoot);
        thread.setMessagesParent(&messages);
        thread.setLoadingIcon(&threadLoading);
        list.setViewObject(&listRoot);
        list.setPreviewMessagePrefab(&entryTemplate);
        list.setPreviewMessagesParent(&entries);
        list.setConversationMessagesPanel(&thread);
        list.setConversationImage(&conversationImage);
        list.setMessageInput(&messageInput);
        list.setBackgroundMessage(&backgroundMessage);
        list.setLoadingIcon(&listLoading);
        deletePanel.setViewObject(&deleteRoot);
        managers.setDeletePanel(&deletePanel);
        // The thread is completed before the list that points to it, and the deletion panel before
        // the managers.
        thread.complete();
        list.complete();
        deletePanel.complete();
        managers.complete();
    }
    // The body runs before any member is destroyed, so whatever these two calls leave to
    // deleteLater() is gone while the containers are still alive.
    ~MessagingScene() {
        thread.ResetMessagesPanel();
        list.SetPanelStatus(false);
        flushDeletes();
    }

    // Both kinds of message share one container and are told apart by type alone.
    QList<LocalMessagePrefab*> own() const { return messages.itemsOf<LocalMessagePrefab>(); }
    QList<ExternalMessagePrefab*> others() const {
        return messages.itemsOf<ExternalMessagePrefab>();
    }
};

// The composer of the thread with a message attachment area and the alert panel.
struct Composer {
    MessagingScene scene;
    TextInput input;
    ViewObject areaRoot;
    ViewObject popUp;
    Container chips;
    AttachFileInPostManagement mode;
    MobileAttachFile area;
    TextLabel alertText;
    Animator alertAnimator;
    AlertPanel alert;
    SendMessageButton send;

    Composer() {
        popUp.setActive(false);
        // The mode and the area are set on the same view object, and no setter here links them
        // directly.
        mode.setViewObject(&areaRoot);
        mode.setAttachType(AttachFileInPostManagement::MESSAGE);
        area.setViewObject(&areaRoot);
        area.setFileObjectsParent(&chips);
        area.setSelectfileTypePopUp(&popUp);
        alert.setAlertPanelDescTMP(&alertText);
        alert.setPanelAnimator(&alertAnimator);
        send.setMessageInputField(&input);
        send.setMessagesPanel(&scene.thread);
        send.setMobileAttachManager(&area);
        send.setAlertPanel(&alert);
        // The scene has completed its own components by now. The send button comes last because it
        // points to the area and the alert panel.
        for (Component* component : std::initializer_list<Component*>{&mode, &area, &alert, &send})
            component->complete();
    }
};

// The id in the query of a request ("conversationID=7" gives 7).
inline int queryNumber(const DemoBackend::ReceivedRequest& request, const QString& key) {
    // A missing key or a value that is not a number also gives 0, so 0 does not prove that the key
    // was sent.
    return QUrlQuery(QString::fromStdString(request.query)).queryItemValue(key).toInt();
}

}  // namespace jardin::test
