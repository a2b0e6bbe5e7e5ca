/*
 * Stores each object's own flag and finds the combined state by walking up the parents.
 */
#include "ViewObject.h"

namespace jardin {

void ViewObject::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    emit activeChanged(active);
}

bool ViewObject::activeInHierarchy() const {
    for (const QObject* o = this; o; o = o->parent())
        if (auto* v = qobject_cast<const ViewObject*>(o); v && !v->active())
            return false;
    return true;
}

}  // namespace jardin
