#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/TextInput.h"

namespace jardin {

// The in-app on-screen keyboard: its keys type into `textField` and switch between the
// lower-case, upper-case and symbol layouts.
class KeyboardScript : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::TextInput* textField READ textField WRITE setTextField NOTIFY textFieldChanged)
    Q_PROPERTY(jardin::ViewObject* engLayoutSml READ engLayoutSml WRITE setEngLayoutSml NOTIFY
                   layoutsChanged)
    Q_PROPERTY(jardin::ViewObject* engLayoutBig READ engLayoutBig WRITE setEngLayoutBig NOTIFY
                   layoutsChanged)
    Q_PROPERTY(
        jardin::ViewObject* symbLayout READ symbLayout WRITE setSymbLayout NOTIFY layoutsChanged)
  public:
    explicit KeyboardScript(QObject* parent = nullptr) : Component(parent) {}

    TextInput* textField() const { return textField_; }
    void setTextField(TextInput* input);
    ViewObject* engLayoutSml() const { return engLayoutSml_; }
    void setEngLayoutSml(ViewObject* layout);
    ViewObject* engLayoutBig() const { return engLayoutBig_; }
    void setEngLayoutBig(ViewObject* layout);
    ViewObject* symbLayout() const { return symbLayout_; }
    void setSymbLayout(ViewObject* layout);

    Q_INVOKABLE void alphabetFunction(const QString& alphabet);
    // Removes the last character; an emoji written as a surrogate pair goes as a whole.
    Q_INVOKABLE void BackSpace();
    void CloseAllLayouts();
    Q_INVOKABLE void ShowLayout(jardin::ViewObject* SetLayout);

  signals:
    void textFieldChanged();
    void layoutsChanged();

  private:
    QPointer<TextInput> textField_;
    QPointer<ViewObject> engLayoutSml_;
    QPointer<ViewObject> engLayoutBig_;
    QPointer<ViewObject> symbLayout_;
};

}  // namespace jardin
