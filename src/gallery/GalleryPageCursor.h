#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "gallery/GaleryThumbnailData.h"

namespace jardin {

// Where the next page of the gallery starts. The gallery operation answers the items shared at or
// before a date, to the second, newest first: the next page is asked from the second of the last
// item received, and the items of that second that are already shown are dropped from its start,
// so an item is neither repeated nor skipped however many share a second.
class GalleryPageCursor {
  public:
    void reset();
    // Takes the answer to a request for `asked` items; returns those not received before.
    QList<GaleryThumbnailData> take(QList<GaleryThumbnailData> items, int asked);
    // The date, in ticks, the next page is asked from; none once the last page came.
    std::optional<qint64> next() const { return next_; }

  private:
    QString anchorDate_;
    int receivedAtAnchor_ = 0;
    std::optional<qint64> next_;
};

}  // namespace jardin
