/*
 * Types into the current input by replacing its whole text, and switches layouts by turning all of
 * them off before one on. Input and layouts are weak pointers, checked before use because the
 * objects may be destroyed first.
 */
#include "KeyboardScript.h"

namespace jardin {

void KeyboardScript::setTextField(TextInput* input) {
    if (textField_ == input)
        return;
    textField_ = input;
    emit textFieldChanged();
}

void KeyboardScript::setEngLayoutSml(ViewObject* layout) {
    engLayoutSml_ = layout;
    emit layoutsChanged();
}

void KeyboardScript::setEngLayoutBig(ViewObject* layout) {
    engLayoutBig_ = layout;
    emit layoutsChanged();
}

void KeyboardScript::setSymbLayout(ViewObject* layout) {
    symbLayout_ = layout;
    emit layoutsChanged();
}

void KeyboardScript::alphabetFunction(const QString& alphabet) {
    if (textField_)
        textField_->setText(textField_->text() + alphabet);
}

void KeyboardScript::BackSpace() {
    if (!textField_)
        return;
    QString text = textField_->text();
    if (text.isEmpty())
        return;
    qsizetype cut = 1;
    // An emoji outside the 16-bit range takes two QChars: "a" plus one has size 3 and must lose 2,
    // or half a pair would stay behind.
    if (text.size() >= 2 && text.back().isLowSurrogate() &&
        text.at(text.size() - 2).isHighSurrogate())
        cut = 2;
    text.chop(cut);
    textField_->setText(text);
}

void KeyboardScript::CloseAllLayouts() {
    for (ViewObject* layout : {engLayoutSml_.data(), engLayoutBig_.data(), symbLayout_.data()})
        if (layout)
            layout->setActive(false);
}

void KeyboardScript::ShowLayout(ViewObject* SetLayout) {
    CloseAllLayouts();
    if (SetLayout)
        SetLayout->setActive(true);
}

}  // namespace jardin
