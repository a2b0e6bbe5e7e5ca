#include "HistoryList.h"

#include "management/HistoryListElementPrefab.h"

namespace jardin {

void HistoryList::InitHistoryList(const QList<HistoryListElementPrefab*>& elements) {
    instantiatedHistoryElements_.clear();
    for (HistoryListElementPrefab* element : elements)
        instantiatedHistoryElements_.append(element);
    handedOver_ = true;
    emit historyElementsChanged();
}

void HistoryList::DeselectAllHistoryElements() {
    for (HistoryListElementPrefab* element : GetInstatiatedHistoryElements())
        element->DeselectHistoryElement();
}

QList<HistoryListElementPrefab*> HistoryList::GetInstatiatedHistoryElements() const {
    QList<HistoryListElementPrefab*> out;
    for (const auto& element : instantiatedHistoryElements_)
        if (element)
            out.append(element);
    return out;
}

}  // namespace jardin
