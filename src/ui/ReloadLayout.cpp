/*
 * Holds the layout weakly and passes a rebuild request on only while it exists.
 */
#include "ReloadLayout.h"

namespace jardin {

void ReloadLayout::setLayout(ViewObject* layout) {
    if (layout_ == layout)
        return;
    layout_ = layout;
    emit layoutChanged();
}

void ReloadLayout::RebuildLayout() {
    if (layout_)
        emit rebuildRequested();
}

}  // namespace jardin
