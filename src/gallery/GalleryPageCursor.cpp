#include "GalleryPageCursor.h"

#include "gallery/GalleryLog.h"
#include "runtime/Ticks.h"
#include "services/DateParser.h"

namespace jardin {

void GalleryPageCursor::reset() {
    anchorDate_.clear();
    receivedAtAnchor_ = 0;
    next_.reset();
}

QList<GaleryThumbnailData> GalleryPageCursor::take(QList<GaleryThumbnailData> items, int asked) {
    qsizetype known = 0;
    while (known < receivedAtAnchor_ && known < items.size() && items[known].date == anchorDate_)
        ++known;
    const bool lastPage = items.size() < asked;
    const QString lastDate = items.isEmpty() ? QString() : items.constLast().date;
    int atLastDate = 0;
    for (auto item = items.crbegin(); item != items.crend() && item->date == lastDate; ++item)
        ++atLastDate;
    items.remove(0, known);
    next_.reset();
    if (lastPage)
        return items;
    anchorDate_ = lastDate;
    receivedAtAnchor_ = atLastDate;
    if (atLastDate >= asked) {
        qCWarning(lcGallery) << "A whole page of the gallery shares one second; no further page "
                                "can be asked for";
        return items;
    }
    if (const auto date = DateParser::parse(lastDate))
        next_ = Ticks::fromLocal(*date);
    else
        qCWarning(lcGallery).noquote()
            << "Unreadable gallery date:" << lastDate << "; no further page is asked for";
    return items;
}

}  // namespace jardin
