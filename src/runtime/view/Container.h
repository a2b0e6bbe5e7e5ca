#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include "ViewObject.h"

namespace jardin {

class Container;

// The children of a Container as a list model, so a QML list creates, moves and drops only the
// delegates whose children changed.
class ContainerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
  public:
    enum Roles { ObjectRole = Qt::UserRole + 1, KindRole };
    explicit ContainerModel(Container* container);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    friend class Container;
    Container* container_;
};

// Ordered children created from view templates at run time.
class Container : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel* model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    explicit Container(QObject* parent = nullptr);
    ~Container() override;

    template <typename T, typename... Args>
    T* instantiate(Args&&... args) {
        auto* child = new T(std::forward<Args>(args)...);
        add(child);
        return child;
    }
    // Takes ownership and appends.
    void add(QObject* child);
    // Removes and deletes one child (later, on the event loop, as a view object would be).
    void destroy(QObject* child);
    void clear();
    void moveToLast(QObject* child);
    // Moves a child of another container to the end of this one (a child of this one goes last).
    void adopt(QObject* child);
    int siblingIndex(QObject* child) const { return static_cast<int>(children_.indexOf(child)); }

    int count() const { return static_cast<int>(children_.size()); }
    QObject* at(int index) const { return children_.value(index); }
    const QList<QObject*>& items() const { return children_; }
    template <typename T>
    QList<T*> itemsOf() const {
        QList<T*> out;
        for (auto* c : children_)
            if (auto* t = qobject_cast<T*>(c))
                out.push_back(t);
        return out;
    }

    QAbstractListModel* model() const { return model_; }

  signals:
    void countChanged();

  private:
    friend class ContainerModel;
    void forget(QObject* child);
    QList<QObject*> children_;
    ContainerModel* model_;
};

}  // namespace jardin
