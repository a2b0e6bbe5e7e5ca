#pragma once

#include <QStringList>

#include "Listeners.h"
#include "ViewObject.h"

namespace jardin {

class Dropdown : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
  public:
    explicit Dropdown(QObject* parent = nullptr) : ViewObject(parent) {}

    QStringList options() const { return options_; }
    void setOptions(const QStringList& options);
    int value() const { return value_; }
    // Setting a different value calls the value-changed listeners.
    void setValue(int value);
    // Sets the value and calls the value-changed listeners even when it was already that value.
    void setValueAndNotify(int value);

    Listeners<int>& onValueChanged() { return onValueChanged_; }

  signals:
    void optionsChanged();
    void valueChanged();

  private:
    QStringList options_;
    int value_ = 0;
    Listeners<int> onValueChanged_;
};

}  // namespace jardin
