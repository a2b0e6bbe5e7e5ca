/*
 * Watches the focus of the TextInput the component sits on and, when it is gained on a mobile
 * platform, activates the scene's keyboard and points it at that input.
 */
#include "MobileKeyboardActivator.h"

#include "KeyboardScript.h"
#include "runtime/Scene.h"
#include "runtime/view/TextInput.h"

namespace jardin {

MobileKeyboardActivator::MobileKeyboardActivator(QObject* parent) : Component(parent) {
    connect(this, &Component::viewObjectChanged, this, &MobileKeyboardActivator::watchInput);
}

void MobileKeyboardActivator::watchInput() {
    // Without this, an input the component was attached to before would still open the keyboard.
    // An empty connection is simply ignored.
    disconnect(focusConnection_);
    if (auto* input = qobject_cast<TextInput*>(viewObject()))
        focusConnection_ = connect(input, &TextInput::focusedChanged, this, [this, input] {
            if (input->focused())
                inputSelected();
        });
}

void MobileKeyboardActivator::inputSelected() {
    if (!mobilePlatform_)
        return;
    // The keyboard object of the scene is the one its KeyboardScript sits on.
    auto* keyboard = Scene::find<KeyboardScript>();
    if (!keyboard)
        return;
    if (auto* object = keyboard->viewObject())
        object->setActive(true);
    keyboard->setTextField(qobject_cast<TextInput*>(viewObject()));
}

}  // namespace jardin
