#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "audience/ReceiverObject.h"
#include "runtime/Component.h"
#include "runtime/view/Container.h"

namespace jardin {

// One list of receivers: the available list or the selected list. Its content is whatever
// receiver entries are active inside its container, in container order; it keeps no collection
// of its own.
class ReceiversList : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Container* receiverElementsParent READ receiverElementsParent WRITE
                   setReceiverElementsParent NOTIFY bindingsChanged)
  public:
    explicit ReceiversList(QObject* parent = nullptr) : Component(parent) {}

    Container* receiverElementsParent() const { return receiverElementsParent_; }
    void setReceiverElementsParent(Container* container);

    QList<ReceiverObject*> GetReceiverObjectsAssigned() const;
    // The receivers JSON of the entries, in order: {"Recievers":[{"GroupName":..,"UserId":..}]}.
    QString GetReceiversJSON() const;
    // Moves the entry to the end of this list.
    void AssignReceiverElement(ReceiverObject* receiverObject);
    Container* GetListContainer() const { return receiverElementsParent_; }

  signals:
    void bindingsChanged();

  private:
    QPointer<Container> receiverElementsParent_;
};

}  // namespace jardin
