#include "TechaerMessageManager.h"

#include "management/ManagementLog.h"
#include "services/Call.h"

namespace jardin {

QList<MessageUserReceiverObject*> TechaerMessageManager::receiversInstantiated() const {
    // Receivers destroyed elsewhere have become null in the stored list, so callers get the live
    // ones and need no null check.
    QList<MessageUserReceiverObject*> out;
    for (const auto& receiver : receiversInstantiated_)
        if (receiver)
            out.append(receiver);
    return out;
}

bool TechaerMessageManager::loading() const {
    return routines.isRunning(listBuild_) || routines.isRunning(details_);
}

// Lists are emptied before the request goes out, so they stay empty until the answer arrives.
// Passing false rebuilds them while leaving the details and receiving users on screen.
void TechaerMessageManager::GenerateMessageHistory(bool deleteInfo) {
    if (deleteInfo) {
        if (messageInfoPanel_)
            messageInfoPanel_->ClearInfoPanel();
        if (receiversInfoPanel_)
            receiversInfoPanel_->ClearInfoPanel();
        RemoveUserReceivers();
    }
    ClearInstantiatedHistoryElements();
    // A build still waiting would add its entries to this one's.
    routines.stop(listBuild_);
    listBuild_ = routines.start(GetAllMessagesData());
    emitLoading();
}

Routine TechaerMessageManager::GetAllMessagesData() {
    const auto result = co_await call<GeneralConversations>(
        WebServicesUtility::GetGetWebRequest(GameServices::getMessageListManagement));
    // A failed request yields no data: the lists stay empty and historyBuilt is not emitted, but
    // loading still ends below.
    if (const GeneralConversations* data = result.data())
        HandleSuccefullMessageServiceResponse(*data);
    // The reference is cleared before the signal, so a listener that reads loading() no longer
    // counts this build.
    listBuild_.reset();
    emitLoading();
}

// The two kinds read lastMessage.seen in opposite ways. With newMessage false and seen true, a
// default conversation is marked and any other is not; with newMessage true both are marked.
bool TechaerMessageManager::unreadMark(const Conversation& conversation) {
    if (conversation.isDefault)
        return conversation.newMessage || conversation.lastMessage.seen;
    return conversation.newMessage || !conversation.lastMessage.seen;
}

void TechaerMessageManager::HandleSuccefullMessageServiceResponse(
    const GeneralConversations& conversations) {
    // Each conversation is copied because its title may be filled in below. An absent list counts
    // as empty, so historyBuilt is still emitted.
    for (Conversation conversation :
         conversations.generalConversations.value_or(QList<Conversation>())) {
        HistoryListElementPrefab* entry = nullptr;
        if (conversation.isDefault) {
            entry = addDefaultEntry(conversation);
        } else {
            // An entry without a title shows the text of its first message instead.
            if (conversation.title.isEmpty())
                conversation.title = conversation.initialMessage.text;
            entry = addEntry(conversation.title, conversation.id,
                             conversation.initialMessage.receiverId);
        }
        entry->ShowRedCircle(unreadMark(conversation));
    }
    handEntriesToList();
    emit historyBuilt();
}

HistoryListElementPrefab* TechaerMessageManager::addDefaultEntry(const Conversation& conversation) {
    auto* entry = listDefaultElementParent_
                      ? listDefaultElementParent_->instantiate<HistoryListElementPrefab>()
                      : new HistoryListElementPrefab(this);
    // The variant carries a receiver component on the entry itself.
    new MessageUserReceiverObject(entry);
    entry->InitHistoryElement(defaultList_, conversation.initialMessage.receiverName,
                              conversation.id, conversation.initialMessage.receiverId, this);
    defaultListElementPrefabs_.append(entry);
    return entry;
}

void TechaerMessageManager::ShowInfoPanelData(int elementID) {
    // The lists were emptied when their build started: an abandoned build is asked again, so its
    // late answer is never applied and the lists do not stay empty.
    const bool building = routines.isRunning(listBuild_);
    // Whether a build was running has to be read before this call, which ends it. An earlier
    // details request is stopped too, so tapping conversation 7 and then 9 cannot show 7 late.
    routines.stopAll();
    if (building)
        listBuild_ = routines.start(GetAllMessagesData());
    details_ = routines.start(GetSingleConversationInfo(elementID));
    emitLoading();
}

Routine TechaerMessageManager::GetSingleConversationInfo(int conversationID) {
    const UrlParams map{{QStringLiteral("CONVERSATIONID"), QString::number(conversationID)}};
    const auto result = co_await call<ConversationDetailsData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getSingleConversationInfo, map));
    // Cleared before the result is examined, so loading ends on failure and on an empty answer as
    // well.
    details_.reset();
    emitLoading();
    const ConversationDetailsData* data = result.data();
    if (!data)
        co_return;
    // The old text goes once an answer has arrived, even one without details; after a failed
    // request it stays.
    if (messageInfoPanel_)
        messageInfoPanel_->ClearInfoPanel();
    if (data->details.isEmpty())
        co_return;
    // A copy: the receivers' taps below rebuild the lists while it is read.
    const ConversationDetails details = data->details.first();
    ShowConversationInfo(details);
    emit detailsShown();
}

QString TechaerMessageManager::conversationDetailsText(const ConversationDetails& details) {
    // The count is taken from usersRecievers, the single users, and not from the groups in
    // recievers.
    return QStringLiteral("ID de la conversacion: ") + QString::number(details.id) +
           QStringLiteral("\nFecha: ") + details.creationDate +
           QStringLiteral("\nCantidad de usuarios : ") +
           QString::number(details.usersRecievers.size());
}

void TechaerMessageManager::ShowConversationInfo(const ConversationDetails& details) {
    if (messageInfoPanel_)
        messageInfoPanel_->FillInfoPanel(conversationDetailsText(details));
    ShowReceivers(receiversInfoPanel_, details.recievers);
    if (details.usersRecievers.isEmpty())
        return;
    ShowUserReceivers(details.usersRecievers);
    if (conversationMessagesPanel_)
        conversationMessagesPanel_->ShowConversationMessages(
            details.usersRecievers.first().conversationId);
}

// While the default list is shown, the receiver component of the entry template is reused and
// clicked at once, so no object is created. Otherwise each user gets a new object in
// userReceiverParent_ that waits for a tap.
void TechaerMessageManager::ShowUserReceivers(const QList<UserRecievers>& users) {
    RemoveUserReceivers();
    for (const UserRecievers& user : users) {
        MessageUserReceiverObject* receiver = nullptr;
        if (defaultList_ && defaultList_->isShown()) {
            receiver = listElementPrefabVariant_
                           ? listElementPrefabVariant_->findUserReceiverObject()
                           : nullptr;
            if (!receiver) {
                qCWarning(lcManagement) << "The default entry template has no receiver component";
                return;
            }
            receiver->InitReceiver(user);
            receiver->OnClick();
        } else {
            if (!userReceiverParent_) {
                qCWarning(lcManagement) << "No place for the receiving users";
                return;
            }
            receiver = userReceiverParent_->instantiate<MessageUserReceiverObject>();
            receiver->InitReceiver(user);
        }
        receiver->ShowRedCircle(user.seen);
        receiversInstantiated_.append(receiver);
    }
}

void TechaerMessageManager::RemoveUserReceivers() {
    // The loop walks a copy, so destroying a receiver cannot disturb the iteration.
    for (MessageUserReceiverObject* receiver : receiversInstantiated()) {
        // The default entry template's own receiver component stays with its entry.
        if (qobject_cast<HistoryListElementPrefab*>(receiver->parent()))
            continue;
        // An object made by a container is removed through it, so the container can drop it from
        // its children. Others are deleted from the event loop, after the current handler has
        // returned.
        if (auto* container = qobject_cast<Container*>(receiver->parent()))
            container->destroy(receiver);
        else
            receiver->deleteLater();
    }
    receiversInstantiated_ = {};
}

}  // namespace jardin
