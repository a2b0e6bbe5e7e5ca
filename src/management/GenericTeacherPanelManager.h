#pragma once

#include <QList>
#include <QPointer>

#include "management/DeleteManagementElementManager.h"
#include "management/HistoryList.h"
#include "management/HistoryListElementPrefab.h"
#include "runtime/view/Container.h"
#include "session/PanelObject.h"
#include "ui/InfoPanel.h"
#include "wall/ReceiversData.h"

namespace jardin {

// What the staff history screens share: a list of entries built from the backend, the
// highlight of the tapped entry and the details of that entry (ShowInfoPanelData). Details and
// receivers shown always belong to the entry last tapped: while its details are on their way
// nothing of an earlier entry is shown (detailsLoading), and a failed fetch says so
// (detailsFailed) and can be retried (RetryDetails).
class GenericTeacherPanelManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GenericTeacherPanelManager is a base class")
    Q_PROPERTY(jardin::HistoryList* historyList MEMBER historyList_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::HistoryList* defaultList MEMBER defaultList_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::Container* listElementParent MEMBER listElementParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::HistoryListElementPrefab* listElementPrefabVariant MEMBER
                   listElementPrefabVariant_ NOTIFY bindingsChanged)
    Q_PROPERTY(bool detailsLoading READ detailsLoading NOTIFY detailsStateChanged)
    Q_PROPERTY(bool detailsFailed READ detailsFailed NOTIFY detailsStateChanged)
  public:
    explicit GenericTeacherPanelManager(QObject* parent = nullptr) : PanelObject(parent) {}

    HistoryList* historyList() const { return historyList_; }
    void setHistoryList(HistoryList* list) { historyList_ = list; }
    HistoryList* defaultList() const { return defaultList_; }
    void setDefaultList(HistoryList* list) { defaultList_ = list; }
    Container* listElementParent() const { return listElementParent_; }
    void setListElementParent(Container* parent) { listElementParent_ = parent; }
    HistoryListElementPrefab* listElementPrefabVariant() const { return listElementPrefabVariant_; }
    void setListElementPrefabVariant(HistoryListElementPrefab* prefab) {
        listElementPrefabVariant_ = prefab;
    }
    QList<HistoryListElementPrefab*> historyListElementPrefabs() const;
    QList<HistoryListElementPrefab*> defaultListElementPrefabs() const;

    // Shows one item's details; each history screen supplies it.
    virtual void ShowInfoPanelData(int elementID) = 0;
    // Asks again for the details of the entry last tapped.
    Q_INVOKABLE void RetryDetails();
    void ClearInstantiatedHistoryElements();

    bool detailsLoading() const { return detailsState_ == DetailsState::Loading; }
    bool detailsFailed() const { return detailsState_ == DetailsState::Failed; }

    // Each receiver's name followed by a line break, in list order.
    static QString receiversText(const QList<ReceiversData>& receivers);
    // The item's receivers in `panel`; an item without receivers leaves it empty.
    static void ShowReceivers(InfoPanel* panel, const QList<ReceiversData>& receivers);

  signals:
    void bindingsChanged();
    void detailsStateChanged();

  protected:
    void start() override;
    // Builds the screen's list; run on the first frame and again whenever the screen wants.
    virtual void buildHistory() = 0;
    // One entry under listElementParent, owned by this screen's entries.
    HistoryListElementPrefab* addEntry(const QString& title, qint32 elementID, qint32 Id = 0);
    // Hands the entries made to their lists (each list when bound).
    void handEntriesToList();

    enum class DetailsState { None, Loading, Shown, Failed };
    // The details of `elementID` are asked for: what showed an earlier entry goes at once.
    void detailsRequested(int elementID);
    void setDetailsState(DetailsState state);
    // Empties the details, the receivers and the preview.
    virtual void clearDetails() {}
    // After `deleter` deleted the item shown: its details go and the list is built again.
    void rebuildAfterDeletions(DeleteManagementElementManager* deleter);

    QPointer<HistoryList> historyList_;
    QPointer<HistoryList> defaultList_;
    QPointer<Container> listElementParent_;
    QPointer<HistoryListElementPrefab> listElementPrefabVariant_;
    QList<QPointer<HistoryListElementPrefab>> historyListElementPrefabs_;
    QList<QPointer<HistoryListElementPrefab>> defaultListElementPrefabs_;

  private:
    DetailsState detailsState_ = DetailsState::None;
    int requestedElementID_ = 0;
};

}  // namespace jardin
