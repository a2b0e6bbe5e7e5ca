#include "GaleryManager.h"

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
          emptyText(), [this] { startRequest(requestDate_); }, this, [this] { RefreshGalery(); })) {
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
    for (GaleryThumbnail* cell : galeryThumbnails()) {
        cell->setWidth(size);
        cell->setHeight(size);
    }
    emit cellSizeChanged();
}

QList<GaleryThumbnail*> GaleryManager::galeryThumbnails() const {
    QList<GaleryThumbnail*> cells;
    for (const auto& cell : galeryThumbnails_) {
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
    loadState_->reset();
}

void GaleryManager::SpawnMultimediaFiles() {
    startRequest(Ticks::fromLocal(Platform::instance().clock().now()));
}

void GaleryManager::RefreshGalery() {
    ClearGalery();
    SpawnMultimediaFiles();
}

void GaleryManager::startRequest(qint64 postDate) {
    showLoading(true);
    loadState_->setLoading();
    routines.stopAll();
    requestDate_ = postDate;
    routines.start(GetMultimediaFiles(postDate));
}

Routine GaleryManager::GetMultimediaFiles(qint64 postDate) {
    const UrlParams map{{QStringLiteral("DATE"), QStringLiteral("fromDate=%1").arg(postDate)},
                        {QStringLiteral("AMOUNT"), QStringLiteral("amount=%1").arg(kAmount)}};
    const auto result = co_await call<GaleryThumbnailsData>(
        WebServicesUtility::GetGetWebRequest(GameServices::gallery, map));
    if (const GaleryThumbnailsData* data = result.data()) {
        const auto& items = data->multimedias;
        loadState_->settle(false,
                           !items || std::none_of(items->begin(), items->end(), shownInGrid));
        routines.start(GenerateMultimediaObjects(*data));
        co_return;
    }
    loadState_->settle(result.loadFailed(), true);
    showLoading(false);
}

Routine GaleryManager::GenerateMultimediaObjects(GaleryThumbnailsData galeryThumbnailsData) {
    showLoading(false);
    if (!galeryThumbnailsData.multimedias)
        co_return;
    for (const GaleryThumbnailData& item : *galeryThumbnailsData.multimedias) {
        const QString& contentType = item.document.contentType;
        if (contentType.contains(QLatin1String("image"))) {
            createThumbnail(item);
            co_await endOfFrame();
        }
        if (contentType.contains(QLatin1String("video"))) {
            createThumbnail(item);
            co_await endOfFrame();
        }
    }
}

void GaleryManager::createThumbnail(const GaleryThumbnailData& item) {
    if (!thumbnailsParent_) {
        qCWarning(lcGallery) << "the gallery has no grid to put its cells in";
        return;
    }
    auto* cell = thumbnailsParent_->instantiate<GaleryThumbnail>();
    cell->setWidth(cellSize_);
    cell->setHeight(cellSize_);
    cell->InitThumbnail(item);
    galeryThumbnails_.append(cell);
}

void GaleryManager::ClearGalery() {
    for (GaleryThumbnail* cell : galeryThumbnails()) {
        // The cell goes on the next event-loop turn; its download must not land before that.
        cell->routines.stopAll();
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
