/*
 * Holds a field's text, caret and focus state, keeping the caret within the text as either
 * changes.
 */
#include "TextInput.h"

namespace jardin {

void TextInput::setText(const QString& value) {
    if (text_ == value)
        return;
    text_ = value;
    emit textChanged();
    // Cutting "abcdef" with the caret at 6 down to "abc" moves it to 3, after textChanged.
    if (caret_ > text_.size())
        setCaret(static_cast<int>(text_.size()));
}

void TextInput::setCaret(int value) {
    // The end position, equal to the length, is allowed.
    value = std::clamp(value, 0, static_cast<int>(text_.size()));
    if (caret_ == value)
        return;
    caret_ = value;
    emit caretChanged();
}

void TextInput::setInteractable(bool value) {
    if (interactable_ == value)
        return;
    interactable_ = value;
    emit interactableChanged();
}

void TextInput::setFocused(bool value) {
    if (focused_ == value)
        return;
    focused_ = value;
    emit focusedChanged();
}

void TextInput::submit() {
    onSubmit_.invoke();
}

}  // namespace jardin
