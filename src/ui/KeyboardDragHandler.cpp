/*
 * Keeps the last pointer position as the keyboard's origin and signals only when it differs from
 * the stored one.
 */
#include "KeyboardDragHandler.h"

namespace jardin {

void KeyboardDragHandler::setPosition(const QPointF& position) {
    if (position_ == position)
        return;
    position_ = position;
    emit positionChanged();
}

void KeyboardDragHandler::OnDrag(const QPointF& pointerInParent) {
    setPosition(pointerInParent);
}

}  // namespace jardin
