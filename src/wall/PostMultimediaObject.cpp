#include "PostMultimediaObject.h"

#include "runtime/Scene.h"
#include "services/WebGLUtilities.h"
#include "ui/AlertPanel.h"
#include "wall/DocumentDownload.h"
#include "wall/MediaKind.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/PictureDownload.h"
#include "wall/WallLog.h"

namespace jardin {

namespace {
template <typename T>
T* hiddenChild(QObject* parent) {
    auto* child = new T(parent);
    child->setActive(false);
    return child;
}
}  // namespace

PostMultimediaObject::PostMultimediaObject(QObject* parent)
    : Component(parent),
      imageThumbnail_(new Picture(this)),
      expandVideoBtn_(hiddenChild<Button>(this)),
      expandImageBtn_(hiddenChild<Button>(this)),
      loadingIcon_(hiddenChild<ViewObject>(this)),
      imageDownloader_(new ImageDownloader(this)),
      multimediaPanelManager_(Scene::find<MultimediaPanelManager>()) {
    // Has to come before the next line, which hands this same view object to the downloader.
    setViewObject(hiddenChild<ViewObject>(this));
    imageDownloader_->setViewObject(viewObject());
    imageDownloader_->complete();
    expandVideoBtn_->onClick().add([this] { OnPointerClick(); });
    expandImageBtn_->onClick().add([this] { OnPointerClick(); });
}

void PostMultimediaObject::setTileSize(const QSizeF& value) {
    if (tileSize_ == value)
        return;
    // Only stored and announced: a preview already requested keeps the size it was started with.
    tileSize_ = value;
    emit tileSizeChanged();
}

void PostMultimediaObject::InitPostMultimediaObject(
    const MultimediaFileWithThumbnail& multimediaFile) {
    multimediaFile_ = multimediaFile;
    multimediaType_ =
        MediaKind::of(multimediaFile.document.contentType, multimediaFile.document.url);
    if (multimediaType_ == MultimediaType::video)
        expandVideoBtn_->setActive(true);
    if (multimediaType_ == MultimediaType::image) {
        expandImageBtn_->setActive(true);
        imageThumbnail_->setActive(true);
    }
    loadPictures();
    emit multimediaChanged();
}

// A document has no preview: it is opened by the platform when tapped.
void PostMultimediaObject::loadPictures() {
    if (multimediaType_ == MultimediaType::none)
        return;
    LoadRemoteTextureToThumbnail(imageThumbnail_, multimediaFile_.thumbnail.url, tileSize_);
    if (multimediaType_ == MultimediaType::image)
        LoadMultimedia();
}

void PostMultimediaObject::drawnBy(QObject* view) {
    if (!view || views_.contains(view))
        return;
    views_.insert(view);
    connect(view, &QObject::destroyed, this, [this, view] { notDrawnBy(view); });
    if (views_.size() > 1 || !released_)
        return;
    released_ = false;
    loadPictures();
}

void PostMultimediaObject::notDrawnBy(QObject* view) {
    if (views_.remove(view) && views_.isEmpty())
        releasePictures();
}

void PostMultimediaObject::releasePictures() {
    released_ = true;
    ++generation_;
    thumbnailTexture2D_.reset();
    imageThumbnail_->clearPicture();
    imageDownloader_->release();
    disconnect(preloadedConnection_);
}

void PostMultimediaObject::LoadRemoteTextureToThumbnail(Picture* rawImage, const QString& url,
                                                        QSizeF rectTransformToFitInImage) {
    routines.start(previewRoutine(rawImage, url, rectTransformToFitInImage));
}

Routine PostMultimediaObject::previewRoutine(QPointer<Picture> rawImage, QString url, QSizeF rect) {
    loadingIcon_->setActive(true);
    const int generation = generation_;
    PictureRef picture = (co_await PictureDownload::fetch(url, rect)).picture;
    if (!picture || !rawImage || generation != generation_)
        co_return;
    thumbnailTexture2D_ = std::move(picture);
    rawImage->setStoredPicture(thumbnailTexture2D_);
    WebGLUtilities::FitImageToRect(rawImage, rect, QSizeF(thumbnailTexture2D_->image.size()));
    loadingIcon_->setActive(false);
}

Routine PostMultimediaObject::openDocumentRoutine() {
    loadingIcon_->setActive(true);
    const auto outcome = co_await DocumentDownload::open(multimediaFile_.document.url);
    loadingIcon_->setActive(false);
    if (outcome == DocumentDownload::Outcome::Refused)
        AlertPanel::ShowIn(nullptr, QString::fromUtf8(DocumentDownload::kRefusedText));
    else if (outcome == DocumentDownload::Outcome::Failed)
        AlertPanel::ShowIn(nullptr, QStringLiteral("No se pudo abrir el documento. Revisa tu "
                                                   "conexión e inténtalo de nuevo."));
}

MultimediaType PostMultimediaObject::LoadMultimedia() {
    // The constructor may have run before a viewer existed, and the QPointer clears itself if the
    // viewer is destroyed, so the lookup is repeated here.
    if (!multimediaPanelManager_)
        multimediaPanelManager_ = MultimediaPanelManager::sceneViewer();
    if (multimediaType_ == MultimediaType::image && multimediaPanelManager_)
        imageDownloader_->LoadRemoteTextureTo(multimediaPanelManager_->multimediaRawIMG(),
                                              multimediaFile_.document.url, false,
                                              multimediaPanelManager_->canvasRect());
    return multimediaType_;
}

void PostMultimediaObject::OnPointerClick() {
    if (multimediaType_ == MultimediaType::none) {
        if (!loadingIcon_->active())
            routines.start(openDocumentRoutine());
        return;
    }
    if (!multimediaPanelManager_) {
        qCWarning(lcWall) << "No multimedia viewer in the scene";
        return;
    }
    multimediaPanelManager_->ShowMultimediaPanel(multimediaType_, multimediaFile_.document.url);
    if (multimediaType_ != MultimediaType::image)
        return;
    Picture* viewerPicture = multimediaPanelManager_->multimediaRawIMG();
    const QSizeF canvas = multimediaPanelManager_->canvasRect();
    if (thumbnailTexture2D_)
        ImageDownloader::AssignTexture(viewerPicture, thumbnailTexture2D_, canvas);
    const bool preloaded = imageDownloader_->lastUrlLoaded() == multimediaFile_.document.url;
    if (preloaded || imageDownloader_->routines.count() > 0)
        ShowPreloadedPicture(viewerPicture, canvas);
    else  // the preload failed: once more, shown when it arrives
        imageDownloader_->LoadRemoteTextureTo(viewerPicture, multimediaFile_.document.url, true,
                                              canvas);
}

// The full picture that LoadMultimedia preloads into the tile's downloader replaces the preview
// as soon as it is there, without a request of its own, while the viewer still shows what the
// tap put into it.
void PostMultimediaObject::ShowPreloadedPicture(Picture* viewerPicture, QSizeF canvas) {
    // A new tap drops the wait of the previous one, so at most one connection is pending per tile.
    disconnect(preloadedConnection_);
    const QPointer<Picture> picture(viewerPicture);
    // Weak, so a picture replaced meanwhile can still be released.
    const std::weak_ptr<const StoredPicture> shownAtTap =
        viewerPicture ? viewerPicture->storedPicture() : PictureRef();
    const QPointer<MultimediaPanelManager> viewer(multimediaPanelManager_);
    // Returns whether the wait is over, not whether a picture was assigned: once the URL matches
    // it gives true, even if the viewer is disabled or shows something else by then.
    const auto showIfLoaded = [this, picture, shownAtTap, viewer, canvas] {
        if (imageDownloader_->lastUrlLoaded() != multimediaFile_.document.url)
            return false;
        if (picture && viewer && viewer->isEnabled() &&
            picture->storedPicture() == shownAtTap.lock())
            ImageDownloader::AssignTexture(picture, imageDownloader_->lastTexture(), canvas);
        return true;
    };
    if (showIfLoaded())
        return;
    // With this tile as context, Qt drops the connection when the tile is destroyed, so the
    // captured pointer cannot outlive it.
    preloadedConnection_ = connect(imageDownloader_, &ImageDownloader::lastUrlLoadedChanged, this,
                                   [this, showIfLoaded] {
                                       if (showIfLoaded())
                                           disconnect(preloadedConnection_);
                                   });
}

}  // namespace jardin
