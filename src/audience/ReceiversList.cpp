/*
 * Reads the active receiver entries out of a bound container, encodes them as the receivers JSON,
 * and takes in entries that another list gives up. The container is read afresh on each call, so
 * entries that were moved or switched off need no bookkeeping here.
 */
#include "ReceiversList.h"

#include "audience/AudienceLog.h"
#include "audience/RemoteReceiversData.h"

namespace jardin {

namespace {

// A user with id 7 gives an empty GroupName and UserId "7". A key that is neither user nor group
// gives two empty texts, yet still takes a place in the JSON.
RemoteReceiversData remoteReceiver(const FilterData& receiver) {
    if (receiver.key == QLatin1String("user"))
        return {QString(), QString::number(receiver.id)};
    if (receiver.key == QLatin1String("group"))
        return {receiver.value, QString()};
    return {};
}

}  // namespace

void ReceiversList::setReceiverElementsParent(Container* container) {
    if (receiverElementsParent_ == container)
        return;
    receiverElementsParent_ = container;
    emit bindingsChanged();
}

QList<ReceiverObject*> ReceiversList::GetReceiverObjectsAssigned() const {
    QList<ReceiverObject*> entries;
    if (!receiverElementsParent_)
        return entries;
    for (ReceiverObject* entry : receiverElementsParent_->itemsOf<ReceiverObject>()) {
        if (entry->active())
            entries.append(entry);
    }
    return entries;
}

QString ReceiversList::GetReceiversJSON() const {
    JSONReceivers receivers;
    for (const ReceiverObject* entry : GetReceiverObjectsAssigned())
        receivers.Recievers.append(remoteReceiver(entry->GetReceiversData()));
    return encodeJson(receivers);
}

void ReceiversList::AssignReceiverElement(ReceiverObject* receiverObject) {
    if (!receiverElementsParent_) {
        qCWarning(lcAudience) << "a receivers list has no container for its entries";
        return;
    }
    receiverElementsParent_->adopt(receiverObject);
}

}  // namespace jardin
