/*
 * Setters signal only real changes, and a click that passes its checks reaches QML handlers and
 * code listeners.
 */
#include "Button.h"

namespace jardin {

void Button::setInteractable(bool value) {
    if (interactable_ == value)
        return;
    interactable_ = value;
    emit interactableChanged();
}

void Button::setLabel(const QString& value) {
    if (label_ == value)
        return;
    label_ = value;
    emit labelChanged();
}

void Button::click() {
    if (!interactable_ || !activeInHierarchy())
        return;
    // Handlers of the signal run before the listeners.
    emit clicked();
    onClick_.invoke();
}

}  // namespace jardin
