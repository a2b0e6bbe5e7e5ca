/*
 * Works out which grid cells overlap a band of the viewport and preloads those that have just
 * entered it. Positions are computed from the index, the column count and the cell height, not
 * read from the cells. Scrolling, a new viewport height, a changed cell count and the setters all
 * lead to detectOverlaps. It compares its findings with inside_, the result of the previous pass,
 * so a cell that stays in the band is not preloaded again.
 */
#include "PreloadGalleryImages.h"

#include "gallery/GaleryThumbnail.h"
#include "gallery/GalleryLog.h"

namespace jardin {

namespace {

// Tells whether the field changed, so setters can skip the signal and the new pass. Both arguments
// must have the same type, which is why callers wrap raw pointers in a QPointer.
template <typename Value>
bool assign(Value& field, Value value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

void PreloadGalleryImages::watch(QObject* source, QList<QMetaObject::Connection>& connections) {
    // Drop the old source first, or it would go on triggering passes. A null source matches
    // neither cast and ends here.
    for (const auto& connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
    if (auto* view = qobject_cast<ScrollView*>(source)) {
        connections << connect(view, &ScrollView::contentYChanged, this,
                               &PreloadGalleryImages::detectOverlaps)
                    << connect(view, &ScrollView::viewportHeightChanged, this,
                               &PreloadGalleryImages::detectOverlaps);
    } else if (auto* container = qobject_cast<Container*>(source)) {
        connections << connect(container, &Container::countChanged, this,
                               &PreloadGalleryImages::detectOverlaps);
    }
}

void PreloadGalleryImages::setScrollView(ScrollView* view) {
    if (!assign(scrollView_, QPointer<ScrollView>(view)))
        return;
    watch(view, scrollConnections_);
    emit geometryChanged();
    detectOverlaps();
}

void PreloadGalleryImages::setThumbnailsParent(Container* container) {
    if (!assign(thumbnailsParent_, QPointer<Container>(container)))
        return;
    watch(container, containerConnections_);
    emit geometryChanged();
    detectOverlaps();
}

void PreloadGalleryImages::setColumns(int columns) {
    if (!assign(columns_, columns))
        return;
    emit geometryChanged();
    detectOverlaps();
}

void PreloadGalleryImages::setCellHeight(qreal height) {
    if (!assign(cellHeight_, height))
        return;
    emit geometryChanged();
    detectOverlaps();
}

void PreloadGalleryImages::setZoneTop(qreal top) {
    if (!assign(zoneTop_, top))
        return;
    emit geometryChanged();
    detectOverlaps();
}

void PreloadGalleryImages::setZoneHeight(qreal height) {
    if (!assign(zoneHeight_, height))
        return;
    emit geometryChanged();
    detectOverlaps();
}

void PreloadGalleryImages::detectOverlaps() {
    // Zero columns would divide by zero below, and a zero height means the layout is not known
    // yet.
    if (!isAwake() || !isEnabled() || !scrollView_ || !thumbnailsParent_ || columns_ <= 0 ||
        cellHeight_ <= 0 || zoneHeight_ <= 0) {
        return;
    }
    // The band in content coordinates. With contentY 150, zoneTop 200 and zoneHeight 100 it runs
    // from 350 to 450.
    const qreal top = scrollView_->contentY() + zoneTop_;
    const qreal bottom = top + zoneHeight_;
    QList<QPointer<QObject>> overlapping;
    const QList<QObject*>& cells = thumbnailsParent_->items();
    for (qsizetype index = 0; index < cells.size(); ++index) {
        // Integer division gives the row. With 3 columns and height 100, index 9 is row 3, from
        // 300 to 400, and overlaps a band from 350 to 450; index 15 starts at 500 and does not.
        const qreal cellTop = static_cast<qreal>(index / columns_) * cellHeight_;
        if (cellTop < bottom && cellTop + cellHeight_ > top)
            overlapping.append(cells[index]);
    }
    QList<QObject*> entered;
    for (const auto& cell : std::as_const(overlapping)) {
        if (!inside_.contains(cell))
            entered.append(cell);
    }
    // Stored before the callbacks, so a pass started from one of them would not report the same
    // cells again.
    inside_ = overlapping;
    for (QObject* cell : std::as_const(entered))
        OnCellEntered(cell);
}

void PreloadGalleryImages::OnCellEntered(QObject* element) {
    auto* cell = qobject_cast<GaleryThumbnail*>(element);
    // Other children of the container are ignored here, though they still count as grid positions.
    if (!cell)
        return;
    qCInfo(lcGallery) << "Precarga siguiente imagen";
    cell->PreloadImage();
}

}  // namespace jardin
