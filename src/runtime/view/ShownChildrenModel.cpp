/*
 * Filters a container's model down to its active children and refilters when one of them is
 * switched. Rows are watched when the container is set and again as new ones are inserted.
 */
#include "ShownChildrenModel.h"

#include <QTimer>

namespace jardin {

ShownChildrenModel::ShownChildrenModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void ShownChildrenModel::setContainer(Container* container) {
    if (container_ == container)
        return;
    if (container_)
        disconnect(container_->model(), nullptr, this, nullptr);
    // Assigned before the source model, because filterAcceptsRow() reads the children through it.
    container_ = container;
    setSourceModel(container ? container->model() : nullptr);
    if (container) {
        connect(container->model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { watch(first, last); });
        // An empty container gives watch(0, -1), which visits no row.
        watch(0, container->count() - 1);
    }
    emit containerChanged();
}

void ShownChildrenModel::watch(int first, int last) {
    for (int row = first; row <= last; ++row) {
        if (auto* child = qobject_cast<ViewObject*>(container_->at(row)))
            connect(child, &ViewObject::activeChanged, this, &ShownChildrenModel::refilterSoon,
                    Qt::UniqueConnection);
    }
}

void ShownChildrenModel::refilterSoon() {
    if (refilterQueued_)
        return;
    refilterQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so a switch made during the refiltering queues another turn.
        refilterQueued_ = false;
        invalidateRowsFilter();
    });
}

bool ShownChildrenModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* child = container_ ? qobject_cast<ViewObject*>(container_->at(sourceRow)) : nullptr;
    // A child that is not a ViewObject is left out; parents' flags are not considered.
    return child && child->active();
}

}  // namespace jardin
