/*
 * Keeps the submit button in step with the mandatory texts and passes a press on to
 * AddUserManager. That object calls back here when the request ends: to empty the inputs after a
 * success, and to recheck the button in either case.
 */
#include "ActivateButton.h"

#include "accounts/AddUserManager.h"

namespace jardin {

void ActivateButton::start() {
    for (TextInput* input : std::as_const(mandatory_))
        if (input)
            connect(input, &TextInput::textChanged, this,
                    &ActivateButton::CheckMandatoryInputFields);
    // Sets the button's first state, before any text has changed.
    CheckMandatoryInputFields();
}

void ActivateButton::CheckMandatoryInputFields() {
    // Without mandatory inputs the button keeps whatever state it has.
    if (!submitButton_ || mandatory_.isEmpty())
        return;
    bool complete = true;
    for (TextInput* input : std::as_const(mandatory_)) {
        if (!input || input->text().isEmpty()) {
            complete = false;
            break;
        }
    }
    // Complete inputs are not enough: while a request is under way the button stays off, even if
    // the user edits a text.
    submitButton_->setInteractable(complete && !(addUserManager_ && addUserManager_->isSending()));
}

void ActivateButton::ClearInputFields() {
    for (TextInput* input : std::as_const(mandatory_))
        if (input)
            input->setText(QString());
    for (TextInput* input : std::as_const(optional_))
        if (input)
            input->setText(QString());
}

void ActivateButton::PressEnter() {
    // Refreshes the button first, since its state decides below whether the press counts. With no
    // button set, the press goes through even when inputs are empty.
    CheckMandatoryInputFields();
    if (!addUserManager_ || (submitButton_ && !submitButton_->interactable()))
        return;
    addUserManager_->CreateUser(mandatoryInputFields(), optionalInputFields(), this);
    CheckMandatoryInputFields();  // off while the request is on its way
}

QList<TextInput*> ActivateButton::mandatoryInputFields() const {
    return mandatory_;
}

QList<TextInput*> ActivateButton::optionalInputFields() const {
    return optional_;
}

}  // namespace jardin
