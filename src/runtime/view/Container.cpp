/*
 * Keeps an ordered list of owned children and reports each change to a list model, so that QML
 * delegates follow it. The model stores no rows of its own and reads the container's list
 * directly, which is why every change to the list sits between the matching begin and end calls. A
 * child leaves through destroy(), clear(), adopt() or its own deletion.
 */
#include "Container.h"

namespace jardin {

ContainerModel::ContainerModel(Container* container)
    : QAbstractListModel(container), container_(container) {}

int ContainerModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent index has no rows.
    return parent.isValid() ? 0 : container_->count();
}

QVariant ContainerModel::data(const QModelIndex& index, int role) const {
    QObject* child = container_->at(index.row());
    if (!child)
        return {};
    switch (role) {
        case ObjectRole:
            return QVariant::fromValue(child);
        case KindRole:
            // The namespace is cut off: "jardin::Button" gives "Button".
            return QString::fromLatin1(child->metaObject()->className()).section("::", -1);
        default:
            return {};
    }
}

QHash<int, QByteArray> ContainerModel::roleNames() const {
    return {{ObjectRole, "object"}, {KindRole, "kind"}};
}

Container::Container(QObject* parent) : ViewObject(parent), model_(new ContainerModel(this)) {}

Container::~Container() {
    // Children go with the container; the model must not see them half-destroyed.
    for (auto* child : children_)
        QObject::disconnect(child, nullptr, this, nullptr);
}

void Container::add(QObject* child) {
    if (!child || children_.contains(child))
        return;
    child->setParent(this);
    const int row = count();
    model_->beginInsertRows({}, row, row);
    children_.push_back(child);
    model_->endInsertRows();
    // A child deleted elsewhere drops out of the list here; by then it is only a QObject being
    // destroyed, so the pointer serves for lookup alone.
    connect(child, &QObject::destroyed, this, [this, child] { forget(child); });
    emit countChanged();
}

void Container::forget(QObject* child) {
    const int row = siblingIndex(child);
    if (row < 0)
        return;
    model_->beginRemoveRows({}, row, row);
    children_.removeAt(row);
    model_->endRemoveRows();
    emit countChanged();
}

void Container::destroy(QObject* child) {
    if (siblingIndex(child) < 0)
        return;
    // Disconnected because the row is removed at once, while the object itself lives on until the
    // event loop deletes it.
    QObject::disconnect(child, &QObject::destroyed, this, nullptr);
    forget(child);
    child->deleteLater();
}

void Container::clear() {
    if (children_.isEmpty())
        return;
    model_->beginResetModel();
    auto old = std::exchange(children_, {});
    model_->endResetModel();
    for (auto* child : old) {
        QObject::disconnect(child, &QObject::destroyed, this, nullptr);
        child->deleteLater();
    }
    emit countChanged();
}

void Container::moveToLast(QObject* child) {
    const int row = siblingIndex(child);
    if (row < 0 || row == count() - 1)
        return;
    // The model wants the destination as counted before the move, QList::move() the final index:
    // for row 1 of 4 these are 4 and 3.
    model_->beginMoveRows({}, row, row, {}, count());
    children_.move(row, count() - 1);
    model_->endMoveRows();
}

void Container::adopt(QObject* child) {
    if (!child)
        return;
    if (siblingIndex(child) >= 0) {
        moveToLast(child);
        return;
    }
    // The old container must let go of the row and its destroyed hook before add() changes the
    // parent.
    if (auto* previous = qobject_cast<Container*>(child->parent())) {
        QObject::disconnect(child, &QObject::destroyed, previous, nullptr);
        previous->forget(child);
    }
    add(child);
}

}  // namespace jardin
