/*
 * Works out how far a Flickable must scroll for a control to be visible: follow reads the form's
 * current geometry, contentYFor turns it into a new contentY, and the property is written only if
 * that differs.
 */
#include "KeepInView.h"

#include <QQuickItem>
#include <algorithm>

namespace jardin {

namespace {

constexpr qreal kClearance = 16;

}  // namespace

qreal KeepInView::contentYFor(const Form& form, qreal itemTop, qreal itemHeight) {
    const qreal visibleHeight = form.height - form.bottomMargin;
    // Height 800 with margin 300 leaves 500 visible: at contentY 0, a control at 600 and 40 tall
    // needs 656, so contentY becomes 156, capped at the end of the scroll range.
    if (itemTop + itemHeight + kClearance > form.contentY + visibleHeight)
        return std::min(itemTop + itemHeight + kClearance - visibleHeight,
                        std::max<qreal>(0, form.contentHeight + form.bottomMargin - form.height));
    if (itemTop - kClearance < form.contentY)
        return std::max<qreal>(0, itemTop - kClearance);
    return form.contentY;
}

void KeepInView::follow(QQuickItem* form, QQuickItem* item) {
    auto* content = form ? form->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content || !item)
        return;
    const Form now{form->property("contentY").toReal(), form->height(),
                   form->property("bottomMargin").toReal(),
                   form->property("contentHeight").toReal()};
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
    const qreal contentY = contentYFor(now, top, item->height());
    if (contentY != now.contentY)
        form->setProperty("contentY", contentY);
}

}  // namespace jardin
