/*
 * Builds the account form in memory for tests, without a QML view. The constructor puts the
 * widgets in their starting state, wires them to the two components through their properties, and
 * then completes both. Tests type with fill() and read the public widgets directly.
 */
#pragma once

#include <array>
#include "accounts/ActivateButton.h"
#include "accounts/AddUserManager.h"

namespace jardin::test {

// The form as the panel builds it: name, e-mail and phone mandatory, course and notes optional.
struct UserForm {
    // The order is fixed: fill() and the tests rely on 0 being the name, 1 the e-mail and 2 the
    // phone.
    std::array<TextInput, 3> mandatory;
    std::array<TextInput, 2> optional;
    Button submit;
    TextLabel result, password, error;
    ViewObject loading;
    // Declared after the widgets they are given pointers to, so that both components are destroyed
    // before them.
    AddUserManager manager;
    ActivateButton form;

    UserForm() {
        submit.setInteractable(false);
        for (ViewObject* hidden :
             {static_cast<ViewObject*>(&result), static_cast<ViewObject*>(&password),
              static_cast<ViewObject*>(&error), &loading})
            hidden->setActive(false);
        manager.setProperty("resultTMP", QVariant::fromValue(&result));
        manager.setProperty("passwordTMP", QVariant::fromValue(&password));
        manager.setProperty("errorTMP", QVariant::fromValue(&error));
        manager.setProperty("loadingIcon", QVariant::fromValue(&loading));
        form.setProperty("addUserManager", QVariant::fromValue(&manager));
        form.setProperty("submitButton", QVariant::fromValue(&submit));
        auto mandatoryList =
            form.property("mandatoryInputFields").value<QQmlListProperty<TextInput>>();
        // A QQmlListProperty is appended to through its function pointer, which takes the list
        // itself as first argument.
        for (auto& input : mandatory)
            mandatoryList.append(&mandatoryList, &input);
        auto optionalList =
            form.property("optionalInputFields").value<QQmlListProperty<TextInput>>();
        for (auto& input : optional)
            optionalList.append(&optionalList, &input);
        // Completed only after the wiring, so both components find their properties set.
        manager.complete();
        form.complete();
    }
    // Replaces all five texts; leaving out course or notes empties those fields.
    void fill(const QString& name, const QString& email, const QString& phone,
              const QString& course = {}, const QString& notes = {}) {
        mandatory[0].setText(name);
        mandatory[1].setText(email);
        mandatory[2].setText(phone);
        optional[0].setText(course);
        optional[1].setText(notes);
    }
};

}  // namespace jardin::test
