#pragma once

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include "accounts/AddUserManager.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"

namespace jardin {

// The account form: its submit button is interactive exactly while every mandatory input holds
// text (spaces count), it empties its inputs, and it hands a submission to AddUserManager.
class ActivateButton : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<jardin::TextInput> mandatoryInputFields READ mandatoryList)
    Q_PROPERTY(QQmlListProperty<jardin::TextInput> optionalInputFields READ optionalList)
    Q_PROPERTY(jardin::AddUserManager* addUserManager MEMBER addUserManager_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* submitButton MEMBER submitButton_ NOTIFY bindingsChanged)
  public:
    explicit ActivateButton(QObject* parent = nullptr) : Component(parent) {}

    // The button follows the mandatory inputs: interactive when none is empty, not otherwise.
    void CheckMandatoryInputFields();
    // Empties every mandatory input, then every optional one.
    void ClearInputFields();
    // The submit control: hands both lists, in order, to the controller.
    Q_INVOKABLE void PressEnter();

    QList<TextInput*> mandatoryInputFields() const;
    QList<TextInput*> optionalInputFields() const;

  signals:
    void bindingsChanged();

  protected:
    void start() override;

  private:
    QQmlListProperty<TextInput> mandatoryList() { return {this, &mandatory_}; }
    QQmlListProperty<TextInput> optionalList() { return {this, &optional_}; }

    QList<TextInput*> mandatory_;
    QList<TextInput*> optional_;
    AddUserManager* addUserManager_ = nullptr;
    Button* submitButton_ = nullptr;
};

}  // namespace jardin
