/*
 * Switches between two views by toggling both buttons and both views together.
 */
#include "ChangeMessageFilter.h"

namespace jardin {

void ChangeMessageFilter::start() {
    PressConversationOrNotice(QStringLiteral("N"));
}

void ChangeMessageFilter::PressConversationOrNotice(const QString& value) {
    const bool conversation = value == QLatin1String("C");
    // Any other value, including a lowercase "c", changes nothing.
    if (!conversation && value != QLatin1String("N"))
        return;
    // The chosen tab's button is disabled and the other enabled, so a press leads to the other
    // view.
    if (buttonConversation_)
        buttonConversation_->setInteractable(!conversation);
    if (buttonNotice_)
        buttonNotice_->setInteractable(conversation);
    if (defaultGameobject_)
        defaultGameobject_->setActive(conversation);
    if (historyGameobject_)
        historyGameobject_->setActive(!conversation);
}

}  // namespace jardin
