#include "GenericTeacherPanelManager.h"

namespace jardin {

QList<HistoryListElementPrefab*> GenericTeacherPanelManager::historyListElementPrefabs() const {
    QList<HistoryListElementPrefab*> out;
    for (const auto& entry : historyListElementPrefabs_)
        if (entry)
            out.append(entry);
    return out;
}

void GenericTeacherPanelManager::start() {
    buildHistory();
}

void GenericTeacherPanelManager::ClearInstantiatedHistoryElements() {
    for (HistoryListElementPrefab* entry : historyListElementPrefabs()) {
        if (listElementParent_ && listElementParent_->siblingIndex(entry) >= 0)
            listElementParent_->destroy(entry);
        else
            entry->deleteLater();
    }
    historyListElementPrefabs_.clear();
}

QString GenericTeacherPanelManager::receiversText(const QList<ReceiversData>& receivers) {
    QString text;
    for (const ReceiversData& receiver : receivers)
        text += receiver.name + QLatin1Char('\n');
    return text;
}

HistoryListElementPrefab* GenericTeacherPanelManager::addEntry(const QString& title,
                                                               qint32 elementID) {
    auto* entry = listElementParent_ ? listElementParent_->instantiate<HistoryListElementPrefab>()
                                     : new HistoryListElementPrefab(this);
    entry->InitHistoryElement(historyList_, title, elementID, this);
    historyListElementPrefabs_.append(entry);
    return entry;
}

void GenericTeacherPanelManager::handEntriesToList() {
    if (historyList_)
        historyList_->InitHistoryList(historyListElementPrefabs());
}

}  // namespace jardin
