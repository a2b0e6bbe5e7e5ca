#pragma once

#include <QString>

#include "Listeners.h"
#include "ViewObject.h"

namespace jardin {

class Button : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
  public:
    explicit Button(QObject* parent = nullptr) : ViewObject(parent) {}

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    QString label() const { return label_; }
    void setLabel(const QString& value);

    // Returned by reference, so callers add and remove listeners on the button's own list.
    Listeners<>& onClick() { return onClick_; }

    // A tap from the view; ignored while the button is not interactable or not shown.
    Q_INVOKABLE void click();

  signals:
    void interactableChanged();
    void labelChanged();
    void clicked();

  private:
    // A new button accepts clicks until it is switched off.
    bool interactable_ = true;
    QString label_;
    Listeners<> onClick_;
};

}  // namespace jardin
