#pragma once

#include <QString>

#include "Listeners.h"
#include "ViewObject.h"

namespace jardin {

// A text field. The view writes what is typed into `text`; code writes back and QML follows.
class TextInput : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int caret READ caret WRITE setCaret NOTIFY caretChanged)
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
  public:
    explicit TextInput(QObject* parent = nullptr) : ViewObject(parent) {}

    QString text() const { return text_; }
    void setText(const QString& value);
    int caret() const { return caret_; }
    void setCaret(int value);
    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    bool focused() const { return focused_; }
    void setFocused(bool value);

    // The Enter key pressed while this field has the focus.
    Q_INVOKABLE void submit();
    Listeners<>& onSubmit() { return onSubmit_; }

  signals:
    void textChanged();
    void caretChanged();
    void interactableChanged();
    void focusedChanged();

  private:
    QString text_;
    int caret_ = 0;
    bool interactable_ = true;
    bool focused_ = false;
    Listeners<> onSubmit_;
};

}  // namespace jardin
