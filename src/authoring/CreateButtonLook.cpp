/*
 * Puts the same label on the button and on the separate text, so the two agree whenever both are
 * bound.
 */
#include "CreateButtonLook.h"

#include "runtime/view/Button.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

void showCreateButtonBusy(Button* button, TextLabel* text, bool busy, const QString& idleLabel,
                          const QString& busyLabel) {
    const QString label = busy ? busyLabel : idleLabel;
    if (button) {
        button->setInteractable(!busy);
        button->setLabel(label);
    }
    if (text)
        text->setText(label);
}

}  // namespace jardin
