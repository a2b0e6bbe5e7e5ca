/*
 * Collects cells in the order they arrive and holds them weakly: destroyed cells are skipped on
 * reading, so the count covers living ones only.
 */
#include "RecyclerViewController.h"

namespace jardin {

QList<QObject*> RecyclerViewController::postList() const {
    QList<QObject*> out;
    for (const auto& cell : postList_)
        if (cell)
            out.push_back(cell);
    return out;
}

qint32 RecyclerViewController::GetItemCount() const {
    return static_cast<qint32>(postList().size());
}

void RecyclerViewController::SetCell(QObject* cell, qint32 index) {
    Q_UNUSED(index);
    if (!cell)
        return;
    postList_.push_back(cell);
    emit postListChanged();
}

}  // namespace jardin
