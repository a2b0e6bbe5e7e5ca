#include "MessagesManager.h"

#include "messaging/ConversationMessagesPanel.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/Call.h"

namespace jardin {

MessagesManager::MessagesManager(QObject* parent)
    : PanelObject(parent),
      loadState_(new LoadState(
          emptyText(), [this] { startRequest(requestDate_); }, this,
          [this] { SpawnConversations(); })) {}

QList<PreviewMessage*> MessagesManager::previewMessagesSpawned() const {
    QList<PreviewMessage*> entries;
    for (const auto& entry : previewMessagesSpawned_)
        if (entry)
            entries.append(entry);
    return entries;
}

PreviewMessage* MessagesManager::firstConversation() const {
    return previewMessagesSpawned_.isEmpty() ? nullptr : previewMessagesSpawned_.first().data();
}

// Remembers the picture set before awake, to restore it when the first conversation turns out to
// be seen.
void MessagesManager::awake() {
    if (conversationImage_)
        conversationImageDefault_ = conversationImage_->picture();
}

void MessagesManager::SetPanelStatus(bool status) {
    PanelObject::SetPanelStatus(status);
    if (status)
        SpawnConversations();
}

void MessagesManager::onDisable() {
    routines.stopAll();
    showLoading(false);
    loadState_->reset();
    if (messageInput_)
        messageInput_->setActive(false);
    if (backgroundMessage_)
        backgroundMessage_->setActive(false);
    // A thread opened from this panel goes with it, so that its refreshing stops; one whose
    // refreshing was stopped already (the session ended) would otherwise stay drawn over the
    // list without its composer.
    if (conversationMessagesPanel_ && conversationMessagesPanel_->isShown()) {
        conversationMessagesPanel_->ResetMessagesPanel();
        conversationMessagesPanel_->SetPanelStatus(false);
    }
}

void MessagesManager::SpawnConversations() {
    startRequest(Ticks::fromLocal(Platform::instance().clock().now()));
}

void MessagesManager::startRequest(qint64 conversationDate) {
    routines.stopAll();
    destroyEntries();
    showLoading(true);
    loadState_->setLoading();
    requestDate_ = conversationDate;
    routines.start(GetRemoteConversations(conversationDate));
}

Routine MessagesManager::GetRemoteConversations(qint64 conversationDate) {
    const UrlParams map{
        {QStringLiteral("DATE"), QStringLiteral("date=%1").arg(conversationDate)},
        {QStringLiteral("AMOUNT"), QStringLiteral("amount=%1").arg(conversationsToLoadPerPage)}};
    const auto result = co_await call<Conversations>(
        WebServicesUtility::GetGetWebRequest(GameServices::conversation, map));
    showLoading(false);
    if (const Conversations* data = result.data())
        GenerateConversations(*data);
    loadState_->settle(result.loadFailed(), previewMessagesSpawned_.isEmpty());
}

void MessagesManager::GenerateConversations(const Conversations& conversations) {
    // Only forgets the entries; SpawnConversations has already destroyed them before the request.
    previewMessagesSpawned_ = {};
    if (!conversations.conversations || !previewMessagesParent_) {
        emit conversationsChanged();
        return;
    }
    const QList<Conversation>& list = *conversations.conversations;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Conversation& conversation = list[i];
        auto* entry = previewMessagesParent_->instantiate<PreviewMessage>();
        // notSeenMessageSprite has to be copied from the template before SetAsNotSeenMessage below
        // uses it.
        entry->configureFrom(previewMessagePrefab_);
        entry->complete();
        entry->InitMessagePreview(
            conversation.lastMessage.text,
            WebServicesUtility::GetFormatedDate(conversation.lastMessage.date), conversation.id,
            conversation.title);
        if (!conversation.lastMessage.seen) {
            entry->SetAsNotSeenMessage();
            if (i == 0 && conversationImage_)
                conversationImage_->setPicture(entry->notSeenMessageSprite);
        } else if (i == 0 && conversationImage_) {
            // A first conversation read since gives the control its own picture back.
            conversationImage_->setPicture(conversationImageDefault_);
        }
        previewMessagesSpawned_.append(entry);
    }
    // Only its view is hidden; the entry stays first in the list so that OnNewMessageClicked can
    // read its id.
    if (!previewMessagesSpawned_.isEmpty())
        previewMessagesSpawned_.first()->viewObject()->setActive(false);
    emit conversationsChanged();
}

void MessagesManager::ShowConversationMessages(int conversationID) {
    if (!conversationMessagesPanel_)
        return;
    if (messageInput_)
        messageInput_->setActive(true);
    if (backgroundMessage_)
        backgroundMessage_->setActive(true);
    conversationMessagesPanel_->ShowConversationMessages(conversationID);
}

void MessagesManager::OnNewMessageClicked() {
    if (PreviewMessage* first = firstConversation())
        ShowConversationMessages(first->GetConversationID());
}

void MessagesManager::destroyEntries() {
    for (PreviewMessage* entry : previewMessagesSpawned()) {
        // An entry still in the container is destroyed through it; one no longer there is deleted
        // on its own.
        if (previewMessagesParent_ && previewMessagesParent_->siblingIndex(entry) >= 0)
            previewMessagesParent_->destroy(entry);
        else
            entry->deleteLater();
    }
    previewMessagesSpawned_.clear();
    emit conversationsChanged();
}

void MessagesManager::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
