#pragma once

#include "runtime/Component.h"

namespace jardin {

// Opens the platform's touch keyboard for plain multi-line text.
class MobileKeyboardOptions : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int characterLimit READ characterLimit NOTIFY keyboardOpened)
    Q_PROPERTY(QString keyboardText READ keyboardText NOTIFY keyboardOpened)
    // Qt::InputMethodHints for the input that receives the touch keyboard.
    Q_PROPERTY(int inputMethodHints READ inputMethodHints CONSTANT)
  public:
    explicit MobileKeyboardOptions(QObject* parent = nullptr) : Component(parent) {}

    int characterLimit() const { return characterLimit_; }
    QString keyboardText() const { return keyboardText_; }
    int inputMethodHints() const;

    Q_INVOKABLE void OpenKeyboard(qint32 characterLimit);

  signals:
    void keyboardOpened();

  private:
    int characterLimit_ = 0;
    QString keyboardText_;
};

}  // namespace jardin
