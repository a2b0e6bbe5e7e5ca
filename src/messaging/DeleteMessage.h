#pragma once

#include <QPointer>
#include <QVariantList>

#include "messaging/LocalMessagePrefab.h"
#include "runtime/Component.h"

namespace jardin {

// The confirmation panel of a message deletion (SystemManagers.deletePanel). Its view object is
// the panel.
class DeleteMessage : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::LocalMessagePrefab* localMessage READ localMessage NOTIFY localMessageChanged)
  public:
    explicit DeleteMessage(QObject* parent = nullptr) : Component(parent) {}

    LocalMessagePrefab* localMessage() const { return localMessage_; }

    // The first argument is the message view to delete.
    void Display(const QVariantList& args);
    // Confirms: the message view sends the deletion; the panel hides.
    Q_INVOKABLE void Delete();
    Q_INVOKABLE void Cancel();

  signals:
    void localMessageChanged();

  private:
    void setShown(bool shown);
    QPointer<LocalMessagePrefab> localMessage_;
};

}  // namespace jardin
