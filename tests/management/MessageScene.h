/*
 * Assembles the message history with its two lists, the details and receivers panels, the
 * conversation thread and the unread check, and offers helpers that read the results as text. Both
 * lists feed from one manager, while the unread check is a separate object with no direct link to
 * it. A test starts the build itself and may switch the second list's root on before tapping an
 * entry.
 */
#pragma once

#include <QCoreApplication>

#include "management/NotificationsTeachersManager.h"
#include "management/TechaerMessageManager.h"
#include "messaging/ConversationMessagesPanel.h"

namespace jardin::test {

// What the view binds for the message history, with the scene's thread and unread check. The
// second list counts as shown while `defaultListRoot` is on.
struct MessageScene {
    ViewObject panelRoot;
    ViewObject defaultListRoot;
    Container entries;
    Container defaultEntries;
    Container receiverElements;
    HistoryList list;
    HistoryList defaultList;
    TextLabel detailsText;
    TextLabel receiversText;
    InfoPanel details;
    InfoPanel receivers;
    HistoryListElementPrefab variant;
    // Constructed on the template entry, so it must be declared after it. Tests compare against
    // this pointer to tell the template's own component from newly made elements.
    MessageUserReceiverObject* variantReceiver = new MessageUserReceiverObject(&variant);
    ViewObject threadRoot;
    Container messages;
    ConversationMessagesPanel thread;
    NotificationsTeachersManager unread;
    TechaerMessageManager manager;

    MessageScene() {
        // Both roots start off, so a tap takes the main list's path and the thread counts as
        // closed until something opens it.
        defaultListRoot.setActive(false);
        threadRoot.setActive(false);
        details.setContent(&detailsText);
        receivers.setContent(&receiversText);
        defaultList.setViewObject(&defaultListRoot);
        thread.setViewObject(&threadRoot);
        thread.setMessagesParent(&messages);
        manager.setViewObject(&panelRoot);
        manager.setHistoryList(&list);
        manager.setDefaultList(&defaultList);
        manager.setListElementParent(&entries);
        manager.setListDefaultElementParent(&defaultEntries);
        manager.setListElementPrefabVariant(&variant);
        manager.setMessageInfoPanel(&details);
        manager.setReceiversInfoPanel(&receivers);
        manager.setUserReceiverParent(&receiverElements);
        manager.setConversationMessagesPanel(&thread);
        // Completion waits until all links are set, and the manager comes last because it uses the
        // panels and the thread.
        details.complete();
        receivers.complete();
        thread.complete();
        unread.complete();
        manager.complete();
    }
    // The thread is reset before the flush, so deletions it posts are carried out while its
    // message container is alive.
    ~MessageScene() {
        manager.routines.stopAll();
        thread.ResetMessagesPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList titlesOf(const Container& container) {
        QStringList out;
        for (auto* entry : container.itemsOf<HistoryListElementPrefab>())
            out << entry->elementTitle()->text();
        return out;
    }
    // With equal titles the first entry wins. Null means no match, so callers check the result or
    // rely on seeded titles.
    HistoryListElementPrefab* entryTitled(const Container& container, const QString& title) const {
        for (auto* entry : container.itemsOf<HistoryListElementPrefab>())
            if (entry->elementTitle()->text() == title)
                return entry;
        return nullptr;
    }
    QStringList receiverNames() const {
        QStringList out;
        for (auto* receiver : receiverElements.itemsOf<MessageUserReceiverObject>())
            out << receiver->receiverNameTMP()->text();
        return out;
    }
};

}  // namespace jardin::test
