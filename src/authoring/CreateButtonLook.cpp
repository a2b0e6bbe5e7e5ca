#include "CreateButtonLook.h"

#include "runtime/view/Button.h"

namespace jardin {

void showCreateButtonBusy(Button* button, bool busy, const QString& idleLabel,
                          const QString& busyLabel) {
    const QString label = busy ? busyLabel : idleLabel;
    if (button) {
        button->setInteractable(!busy);
        button->setLabel(label);
    }
}

}  // namespace jardin
