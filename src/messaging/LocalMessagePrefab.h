#pragma once

#include "messaging/MessagePrefab.h"
#include "runtime/view/Button.h"

namespace jardin {

// The signed-in user's own message: it can be deleted, after a confirmation.
class LocalMessagePrefab : public jardin::MessagePrefab {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Messages are created by their thread")
    Q_PROPERTY(jardin::Button* deleteButton READ deleteButton CONSTANT)
    // A deletion request is on its way.
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)
  public:
    static const QString kDeleteFailed;

    explicit LocalMessagePrefab(QObject* parent = nullptr);

    Button* deleteButton() const { return deleteButton_; }
    bool deleting() const { return deleting_; }

    // Asks for confirmation through the scene's deletion panel.
    void ActivatePanel();
    // Deletes at once, without confirmation.
    void DeleteMessage();
    void HideDeleteButton();
    void ChangeTextMessage() override;

  signals:
    void deletingChanged();

  private:
    Routine DelMessage(qint32 id);
    void setDeleting(bool value);

    Button* deleteButton_;
    bool deleting_ = false;
};

}  // namespace jardin
