/*
 * Keeps the message view awaiting confirmation, shows or hides the panel, and passes a confirmed
 * deletion on to that view.
 */
#include "DeleteMessage.h"

namespace jardin {

void DeleteMessage::Display(const QVariantList& args) {
    localMessage_ = args.isEmpty()
                        ? nullptr
                        : qobject_cast<LocalMessagePrefab*>(args.first().value<QObject*>());
    emit localMessageChanged();
    setShown(true);
}

void DeleteMessage::Delete() {
    // localMessage_ is a QPointer, so a view destroyed in the meantime reads as null and the panel
    // just closes.
    if (localMessage_)
        localMessage_->DeleteMessage();
    setShown(false);
}

void DeleteMessage::Cancel() {
    setShown(false);
}

void DeleteMessage::setShown(bool shown) {
    if (viewObject())
        viewObject()->setActive(shown);
}

}  // namespace jardin
