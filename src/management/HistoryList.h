#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>

namespace jardin {

class HistoryListElementPrefab;

// One list of a history screen: the entries its screen built, so a tap can deselect the others.
class HistoryList : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit HistoryList(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void InitHistoryList(const QList<jardin::HistoryListElementPrefab*>& elements);
    Q_INVOKABLE void DeselectAllHistoryElements();
    // The entries still alive, in the order they were handed over.
    QList<HistoryListElementPrefab*> GetInstatiatedHistoryElements() const;
    // Whether its screen has handed it entries yet (possibly none).
    bool isHandedOver() const { return handedOver_; }

  signals:
    void elementsHandedOver();

  private:
    QList<QPointer<HistoryListElementPrefab>> instantiatedHistoryElements_;
    bool handedOver_ = false;
};

}  // namespace jardin
