#include "GenericTeacherPanelManager.h"

namespace jardin {

namespace {

QList<HistoryListElementPrefab*> alive(const QList<QPointer<HistoryListElementPrefab>>& entries) {
    QList<HistoryListElementPrefab*> out;
    for (const auto& entry : entries)
        if (entry)
            out.append(entry);
    return out;
}

// Destroys an entry's view object: through its container when it sits in one.
void destroyEntry(HistoryListElementPrefab* entry) {
    if (auto* container = qobject_cast<Container*>(entry->parent());
        container && container->siblingIndex(entry) >= 0)
        container->destroy(entry);
    else
        entry->deleteLater();
}

}  // namespace

QList<HistoryListElementPrefab*> GenericTeacherPanelManager::historyListElementPrefabs() const {
    return alive(historyListElementPrefabs_);
}

QList<HistoryListElementPrefab*> GenericTeacherPanelManager::defaultListElementPrefabs() const {
    return alive(defaultListElementPrefabs_);
}

void GenericTeacherPanelManager::start() {
    buildHistory();
}

void GenericTeacherPanelManager::ClearInstantiatedHistoryElements() {
    for (HistoryListElementPrefab* entry : historyListElementPrefabs())
        destroyEntry(entry);
    historyListElementPrefabs_.clear();
    for (HistoryListElementPrefab* entry : defaultListElementPrefabs())
        destroyEntry(entry);
    defaultListElementPrefabs_.clear();
}

QString GenericTeacherPanelManager::receiversText(const QList<ReceiversData>& receivers) {
    QString text;
    for (const ReceiversData& receiver : receivers)
        text += receiver.name + QLatin1Char('\n');
    return text;
}

void GenericTeacherPanelManager::ShowReceivers(InfoPanel* panel,
                                               const QList<ReceiversData>& receivers) {
    if (!panel)
        return;
    if (receivers.isEmpty())
        panel->ClearInfoPanel();
    else
        panel->FillInfoPanel(receiversText(receivers));
}

void GenericTeacherPanelManager::RetryDetails() {
    if (requestedElementID_ != 0)
        ShowInfoPanelData(requestedElementID_);
}

void GenericTeacherPanelManager::detailsRequested(int elementID) {
    requestedElementID_ = elementID;
    clearDetails();
    setDetailsState(DetailsState::Loading);
}

void GenericTeacherPanelManager::rebuildAfterDeletions(DeleteManagementElementManager* deleter) {
    if (!deleter)
        return;
    connect(deleter, &DeleteManagementElementManager::elementDeleted, this, [this] {
        clearDetails();
        setDetailsState(DetailsState::None);
        buildHistory();
    });
}

void GenericTeacherPanelManager::setDetailsState(DetailsState state) {
    if (detailsState_ == state)
        return;
    detailsState_ = state;
    emit detailsStateChanged();
}

HistoryListElementPrefab* GenericTeacherPanelManager::addEntry(const QString& title,
                                                               qint32 elementID, qint32 Id) {
    auto* entry = listElementParent_ ? listElementParent_->instantiate<HistoryListElementPrefab>()
                                     : new HistoryListElementPrefab(this);
    entry->InitHistoryElement(historyList_, title, elementID, Id, this);
    historyListElementPrefabs_.append(entry);
    return entry;
}

void GenericTeacherPanelManager::handEntriesToList() {
    if (historyList_)
        historyList_->InitHistoryList(historyListElementPrefabs());
    if (defaultList_)
        defaultList_->InitHistoryList(defaultListElementPrefabs());
}

}  // namespace jardin
