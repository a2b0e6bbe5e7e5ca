#pragma once

#include <QList>
#include <QPointer>

#include "management/HistoryList.h"
#include "management/HistoryListElementPrefab.h"
#include "runtime/view/Container.h"
#include "session/PanelObject.h"
#include "wall/ReceiversData.h"

namespace jardin {

// What the staff history screens share: a list of entries built from the backend, the
// highlight of the tapped entry and the details of that entry (ShowInfoPanelData).
class GenericTeacherPanelManager : public PanelObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GenericTeacherPanelManager is a base class")
    Q_PROPERTY(jardin::HistoryList* historyList MEMBER historyList_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::HistoryList* defaultList MEMBER defaultList_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::Container* listElementParent MEMBER listElementParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::HistoryListElementPrefab* listElementPrefabVariant MEMBER
                   listElementPrefabVariant_ NOTIFY bindingsChanged)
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
    Q_INVOKABLE virtual void ShowInfoPanelData(int elementID) = 0;
    void ClearInstantiatedHistoryElements();

    // Each receiver's name followed by a line break, in list order.
    static QString receiversText(const QList<ReceiversData>& receivers);

  signals:
    void bindingsChanged();

  protected:
    void start() override;
    // Builds the screen's list; run on the first frame and again whenever the screen wants.
    virtual void buildHistory() = 0;
    // One entry under listElementParent, owned by this screen's entries.
    HistoryListElementPrefab* addEntry(const QString& title, qint32 elementID, qint32 Id = 0);
    // Hands the entries made to their lists (each list when bound).
    void handEntriesToList();

    QPointer<HistoryList> historyList_;
    QPointer<HistoryList> defaultList_;
    QPointer<Container> listElementParent_;
    QPointer<HistoryListElementPrefab> listElementPrefabVariant_;
    QList<QPointer<HistoryListElementPrefab>> historyListElementPrefabs_;
    QList<QPointer<HistoryListElementPrefab>> defaultListElementPrefabs_;
};

}  // namespace jardin
