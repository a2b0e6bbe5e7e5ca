#include "ConversationMessagesPanel.h"

#include "messaging/ExternalMessagePrefab.h"
#include "messaging/LocalMessagePrefab.h"
#include "runtime/Awaitables.h"
#include "services/Call.h"
#include "services/WebGLUtilities.h"
#include "session/AutoLoginController.h"

namespace jardin {

void ConversationMessagesPanel::setActiveConversation(int id) {
    if (activeConversation_ == id)
        return;
    activeConversation_ = id;
    emit activeConversationChanged();
}

QList<MessagePrefab*> ConversationMessagesPanel::instantiatedMessages() const {
    QList<MessagePrefab*> views;
    for (const auto& view : instantiatedMessages_)
        if (view)
            views.append(view);
    return views;
}

void ConversationMessagesPanel::ShowConversationMessages(int conversationID) {
    ResetMessagesPanel();
    SetPanelStatus(true);
    setActiveConversation(conversationID);
    showLoading(true);
    refreshing_.start([this] { return BeginReadingMessages(); });
}

void ConversationMessagesPanel::ResetMessagesPanel() {
    // The refreshing, the fetches in flight and a rebuild all belong to this panel's routines.
    refreshing_.stop();
    routines.stopAll();
    showLoading(false);
    oldMessages_ = Messages{};
    destroyMessageViews();
}

void ConversationMessagesPanel::CloseConversation() {
    ResetMessagesPanel();
    SetPanelStatus(false);
}

void ConversationMessagesPanel::onDisable() {
    refreshing_.stop();
    routines.stopAll();
    showLoading(false);
}

Routine ConversationMessagesPanel::BeginReadingMessages() {
    for (;;) {
        // The fetch is started on its own and not awaited, so a slow answer does not delay the
        // next round.
        routines.start(GetConversationMesages(activeConversation_));
        co_await seconds(kRefreshSeconds);
    }
}

Routine ConversationMessagesPanel::GetConversationMesages(qint32 conversationID) {
    const UrlParams map{{QStringLiteral("CONVERSATIONID"),
                         QStringLiteral("conversationID=%1").arg(conversationID)}};
    const auto result = co_await call<Messages>(
        WebServicesUtility::GetGetWebRequest(GameServices::openConversation, map));
    // Unchanged since the answer the panel shows: its message views stay as they are.
    if (result.unchanged && oldMessages_.messages)
        co_return;
    if (const Messages* data = result.data())
        FilterConversationMessages(*data);
}

// Only the counts are compared. With 5 shown, an answer of 5 is ignored and one of 6 rebuilds
// everything. With none shown any answer passes, so even an empty thread hides the loading icon.
void ConversationMessagesPanel::FilterConversationMessages(const Messages& messages) {
    const qsizetype shown = oldMessages_.messages ? oldMessages_.messages->size() : 0;
    const qsizetype arrived = messages.messages ? messages.messages->size() : 0;
    if (shown > 0 && shown >= arrived)
        return;
    showLoading(false);
    destroyMessageViews();
    oldMessages_ = messages;
    // An earlier rebuild may still be waiting for its frames below; it is stopped before the new
    // one starts.
    routines.stop(rebuild_);
    rebuild_ = routines.start(GenerateConversationMessages(messages));
}

// The messages are passed by value, so the routine owns its copy while it waits for frames.
Routine ConversationMessagesPanel::GenerateConversationMessages(Messages messages) {
    if (!messagesParent_ || !messages.messages)
        co_return;
    for (const Message& message : *messages.messages) {
        const QString date = WebServicesUtility::GetFormatedDate(message.date);
        MessagePrefab* view = nullptr;
        // The sender decides the kind of view: the user's own messages need no name, others show
        // the sender's.
        if (message.senderId == AutoLoginController::UserID()) {
            auto* own = messagesParent_->instantiate<LocalMessagePrefab>();
            own->InitMesage(message.text, date, message.messageId, message.isDeleted);
            view = own;
        } else {
            auto* other = messagesParent_->instantiate<ExternalMessagePrefab>();
            other->InitMesage(message.text, date, message.senderName, message.messageId,
                              message.isDeleted);
            view = other;
        }
        view->complete();
        if (!message.attachedURL.isEmpty())
            view->attachedFileBtn()->InitAttachedImageButton(message.attachedURL,
                                                             message.contentType);
        // Recorded so that destroyMessageViews can find the view later.
        instantiatedMessages_.append(view);
    }
    emit messagesRebuilt();
    // The list lays itself out when its model changes; the pictures are switched on once the
    // views exist.
    co_await endOfFrame();
    co_await nextFrame();
    co_await endOfFrame();
    WebGLUtilities::SetChildImagesStatus(messagesParent_, true);
}

void ConversationMessagesPanel::destroyMessageViews() {
    for (MessagePrefab* view : instantiatedMessages()) {
        // A deletion still on its way belongs to the view; its answer is no longer shown.
        view->routines.stopAll();
        // A view that is no longer in the container, or whose container is gone, is deleted
        // directly.
        if (messagesParent_ && messagesParent_->siblingIndex(view) >= 0)
            messagesParent_->destroy(view);
        else
            view->deleteLater();
    }
    instantiatedMessages_.clear();
}

void ConversationMessagesPanel::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
