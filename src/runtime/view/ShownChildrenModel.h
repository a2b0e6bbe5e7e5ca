#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

#include "Container.h"

namespace jardin {

// Qt 6.4 describes QAbstractItemModel in no QML module: this describes it in ours, so the tools
// resolve the item models declared in QML.
struct ItemModelForeign {
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

// The children of a Container that are switched on, as a list model: a list whose entries are
// mostly hidden creates delegates only for the shown ones. A burst of switches is applied once,
// on the next event-loop turn.
class ShownChildrenModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::Container* container READ container WRITE setContainer NOTIFY containerChanged)
  public:
    explicit ShownChildrenModel(QObject* parent = nullptr);

    Container* container() const { return container_; }
    void setContainer(Container* container);

  signals:
    void containerChanged();

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    void watch(int first, int last);
    void refilterSoon();

    QPointer<Container> container_;
    bool refilterQueued_ = false;
};

}  // namespace jardin
