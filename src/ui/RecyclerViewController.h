#pragma once

#include <QList>
#include <QPointer>

#include "runtime/Component.h"

namespace jardin {

// Data source of a recyclable list view: it keeps the cells the list hands over.
class RecyclerViewController : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QObject*> postList READ postList NOTIFY postListChanged)
  public:
    explicit RecyclerViewController(QObject* parent = nullptr) : Component(parent) {}

    QList<QObject*> postList() const;

    Q_INVOKABLE qint32 GetItemCount() const;
    // The index is not used: the cell is appended.
    Q_INVOKABLE void SetCell(QObject* cell, qint32 index);

  signals:
    void postListChanged();

  private:
    QList<QPointer<QObject>> postList_;
};

}  // namespace jardin
