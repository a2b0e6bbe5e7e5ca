#pragma once

#include <QString>

namespace jardin {

class Button;

// The create button of an authoring screen: while a request runs it is not interactable and says
// `busyLabel`; otherwise it says `idleLabel`. The binding may be missing.
void showCreateButtonBusy(Button* button, bool busy, const QString& idleLabel,
                          const QString& busyLabel);

}  // namespace jardin
