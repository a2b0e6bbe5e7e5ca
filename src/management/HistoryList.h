#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>

#include "runtime/view/ViewObject.h"

namespace jardin {

class HistoryListElementPrefab;

// One list of a history screen: the entries its screen built, so a tap can deselect the others.
class HistoryList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Where the list is drawn, when the view binds it: the list counts as shown while it is on.
    Q_PROPERTY(jardin::ViewObject* viewObject MEMBER viewObject_ NOTIFY viewObjectChanged)
  public:
    explicit HistoryList(QObject* parent = nullptr) : QObject(parent) {}

    void InitHistoryList(const QList<jardin::HistoryListElementPrefab*>& elements);
    void DeselectAllHistoryElements();
    // The entries still alive, in the order they were handed over.
    QList<HistoryListElementPrefab*> GetInstatiatedHistoryElements() const;
    // Whether its screen has handed it entries yet (possibly none).
    bool isHandedOver() const { return handedOver_; }

    void setViewObject(ViewObject* object) { viewObject_ = object; }
    // True while the list's view object is on (never when none is bound).
    bool isShown() const { return viewObject_ && viewObject_->activeInHierarchy(); }

  signals:
    // A screen handed over its entries (also an empty list).
    void historyElementsChanged();
    void viewObjectChanged();

  private:
    QPointer<ViewObject> viewObject_;
    QList<QPointer<HistoryListElementPrefab>> instantiatedHistoryElements_;
    bool handedOver_ = false;
};

}  // namespace jardin
