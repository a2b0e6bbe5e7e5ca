#include "GaleryManager.h"

#include <QElapsedTimer>
#include <algorithm>

#include "gallery/GaleryThumbnail.h"
#include "gallery/GalleryLog.h"
#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/Call.h"

namespace jardin {

namespace {

bool shownInGrid(const GaleryThumbnailData& item) {
    const QString& contentType = item.document.contentType;
    return contentType.contains(QLatin1String("image")) ||
           contentType.contains(QLatin1String("video"));
}

}  // namespace

GaleryManager::GaleryManager(QObject* parent)
    : PanelObject(parent),
      loadState_(new LoadState(
          emptyText(), [this] { startRequest(requestDate_, loadState_); }, this,
          [this] { RefreshGalery(); })),
      pageState_(new LoadState(
          QString(), [this] { startRequest(requestDate_, pageState_); }, this)) {}

void GaleryManager::setThumbnailsScroll(ScrollView* view) {
    if (thumbnailsScroll_ == view)
        return;
    disconnect(scrollConnection_);
    thumbnailsScroll_ = view;
    if (view)
        scrollConnection_ = connect(view, &ScrollView::contentYChanged, this,
                                    &GaleryManager::DetectIfShouldLoadMore);
    emit bindingsChanged();
}

void GaleryManager::setThumbnailsParent(Container* container) {
    if (thumbnailsParent_ == container)
        return;
    thumbnailsParent_ = container;
    emit bindingsChanged();
}

void GaleryManager::setLoadingIcon(ViewObject* icon) {
    if (loadingIcon_ == icon)
        return;
    loadingIcon_ = icon;
    emit bindingsChanged();
}

void GaleryManager::setCellSize(qreal size) {
    if (cellSize_ == size)
        return;
    cellSize_ = size;
    // Cells already in the grid are resized here; later ones take cellSize_ in createThumbnail.
    for (GaleryThumbnail* cell : galeryThumbnails()) {
        cell->setWidth(size);
        cell->setHeight(size);
    }
    emit cellSizeChanged();
}

QList<GaleryThumbnail*> GaleryManager::galeryThumbnails() const {
    QList<GaleryThumbnail*> cells;
    for (const auto& cell : galeryThumbnails_) {
        // Skips cells that were destroyed elsewhere, whose weak pointers are now null.
        if (cell)
            cells.append(cell);
    }
    return cells;
}

void GaleryManager::SetPanelStatus(bool status) {
    PanelObject::SetPanelStatus(status);
    if (status)
        SpawnMultimediaFiles();
}

void GaleryManager::onDisable() {
    routines.stopAll();
    ClearGalery();
    cursor_.reset();
    busy_ = false;
    loadState_->reset();
    pageState_->reset();
}

void GaleryManager::SpawnMultimediaFiles() {
    cursor_.reset();
    pageState_->reset();
    startRequest(Ticks::fromLocal(Platform::instance().clock().now()), loadState_);
}

void GaleryManager::RefreshGalery() {
    ClearGalery();
    SpawnMultimediaFiles();
}

void GaleryManager::startRequest(qint64 postDate, LoadState* state) {
    if (state == loadState_)
        showLoading(true);
    state->setLoading();
    routines.stopAll();
    requestDate_ = postDate;
    busy_ = true;
    routines.start(GetMultimediaFiles(postDate, state));
}

void GaleryManager::DetectIfShouldLoadMore() {
    if (!thumbnailsScroll_ || busy_ || !cursor_.next() || !isEnabled() ||
        pageState_->status() == LoadState::Status::Failed)
        return;
    const qreal position = thumbnailsScroll_->contentY() + thumbnailsScroll_->viewportHeight();
    if (position < thumbnailsScroll_->contentHeight() - loadAheadDistance)
        return;
    startRequest(*cursor_.next(), pageState_);
}

// The first page and the further ones are asked alike; only the further ones carry the date of
// the last item received.
Routine GaleryManager::GetMultimediaFiles(qint64 postDate, LoadState* state) {
    const UrlParams map{{QStringLiteral("DATE"), QStringLiteral("fromDate=%1").arg(postDate)},
                        {QStringLiteral("AMOUNT"), QStringLiteral("amount=%1").arg(kAmount)}};
    const auto result = co_await call<GaleryThumbnailsData>(
        WebServicesUtility::GetGetWebRequest(GameServices::gallery, map));
    if (const GaleryThumbnailsData* data = result.data()) {
        QList<GaleryThumbnailData> items =
            cursor_.take(data->multimedias.value_or(QList<GaleryThumbnailData>()), kAmount);
        if (state == loadState_)
            state->settle(false, std::none_of(items.begin(), items.end(), shownInGrid));
        else
            state->reset();
        routines.start(GenerateMultimediaObjects(std::move(items)));
        co_return;
    }
    // A failure waits for "Reintentar" and keeps what is shown; an answer without data ends the
    // paging, since asking again would bring the same.
    state->settleWithoutPage(result.loadFailed(), state == loadState_);
    if (!result.loadFailed())
        cursor_.take({}, kAmount);
    showLoading(false);
    busy_ = false;
}

// Cells come in batches, each within a share of a frame, so a long gallery fills in a few frames
// without one long block.
Routine GaleryManager::GenerateMultimediaObjects(QList<GaleryThumbnailData> items) {
    showLoading(false);
    QElapsedTimer frame;
    frame.start();
    int madeInFrame = 0;
    for (const GaleryThumbnailData& item : items) {
        const QString& contentType = item.document.contentType;
        const int cells = (contentType.contains(QLatin1String("image")) ? 1 : 0) +
                          (contentType.contains(QLatin1String("video")) ? 1 : 0);
        for (int cell = 0; cell < cells; ++cell) {
            createThumbnail(item);
            if (++madeInFrame >= kCellsPerFrame || frame.nsecsElapsed() >= kFrameBudgetNs) {
                co_await endOfFrame();
                frame.restart();
                madeInFrame = 0;
            }
        }
    }
    busy_ = false;
    DetectIfShouldLoadMore();
}

void GaleryManager::createThumbnail(const GaleryThumbnailData& item) {
    if (!thumbnailsParent_) {
        qCWarning(lcGallery) << "the gallery has no grid to put its cells in";
        return;
    }
    auto* cell = thumbnailsParent_->instantiate<GaleryThumbnail>();
    // Size the cell before InitThumbnail, which starts a download that reads width and height as
    // the frame to fit.
    cell->setWidth(cellSize_);
    cell->setHeight(cellSize_);
    cell->InitThumbnail(item);
    galeryThumbnails_.append(cell);
}

void GaleryManager::ClearGalery() {
    for (GaleryThumbnail* cell : galeryThumbnails()) {
        // The cell goes on the next event-loop turn; its download must not land before that.
        cell->routines.stopAll();
        // Without its container the cell is left to Qt's deferred deletion.
        if (thumbnailsParent_)
            thumbnailsParent_->destroy(cell);
        else
            cell->deleteLater();
    }
    galeryThumbnails_.clear();
}

void GaleryManager::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
