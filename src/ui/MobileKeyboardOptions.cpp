/*
 * Stores the limit and clears the text before emitting keyboardOpened, because both properties
 * notify through that signal, then asks Qt's input method to show itself.
 */
#include "MobileKeyboardOptions.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "UiLog.h"

namespace jardin {

int MobileKeyboardOptions::inputMethodHints() const {
    return Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhMultiLine;
}

void MobileKeyboardOptions::OpenKeyboard(qint32 characterLimit) {
    qCInfo(lcUi) << "OpenKeyboard";
    characterLimit_ = characterLimit;
    keyboardText_.clear();
    emit keyboardOpened();
    if (auto* inputMethod = QGuiApplication::inputMethod())
        inputMethod->show();
}

}  // namespace jardin
