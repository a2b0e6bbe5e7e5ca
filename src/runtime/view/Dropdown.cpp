/*
 * Stores the options and the chosen index independently: the index is not checked against the
 * options, and replacing them leaves it unchanged.
 */
#include "Dropdown.h"

namespace jardin {

void Dropdown::setOptions(const QStringList& options) {
    if (options_ == options)
        return;
    options_ = options;
    emit optionsChanged();
}

void Dropdown::setValue(int value) {
    if (value_ == value)
        return;
    value_ = value;
    emit valueChanged();
    onValueChanged_.invoke(value);
}

void Dropdown::setValueAndNotify(int value) {
    value_ = value;
    // QML hears of the value before the listeners do.
    emit valueChanged();
    onValueChanged_.invoke(value);
}

}  // namespace jardin
