/*
 * Takes one gallery cell from its data to a tap. InitThumbnail stores the item, starts the
 * download of the small picture and reveals the button that matches the content type. The download
 * is a coroutine held in `routines`, so the owner can stop it before removing the cell. Taps and
 * preloads go to the multimedia viewer found in the scene, and both do nothing useful without one.
 */
#include "GaleryThumbnail.h"

#include <QColor>
#include <QImage>

#include "gallery/GalleryLog.h"
#include "runtime/Scene.h"
#include "services/WebGLUtilities.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/PictureDownload.h"

namespace jardin {

GaleryThumbnail::GaleryThumbnail(QObject* parent)
    : ViewObject(parent),
      thumbnailImage_(new Picture(this)),
      expandImgBtn_(new Button(this)),
      expandVideoBtn_(new Button(this)) {
    // Both buttons stay hidden until the content type is known. An item that is neither image nor
    // video never shows one.
    expandImgBtn_->setActive(false);
    expandVideoBtn_->setActive(false);
    expandImgBtn_->onClick().add([this] { OnThumbnailClicked(); });
    expandVideoBtn_->onClick().add([this] { OnThumbnailClicked(); });
}

void GaleryThumbnail::setWidth(qreal value) {
    if (width_ == value)
        return;
    width_ = value;
    emit widthChanged();
}

void GaleryThumbnail::setHeight(qreal value) {
    if (height_ == value)
        return;
    height_ = value;
    emit heightChanged();
}

void GaleryThumbnail::InitThumbnail(const GaleryThumbnailData& thumbnailData) {
    // The viewer is looked up once per fill and may be null, so later uses test it.
    mpm_ = Scene::find<MultimediaPanelManager>();
    thumbnailData_ = thumbnailData;
    // The cell passes itself as the frame, so its width and height should be set before this call.
    LoadRemoteTextureToThumbnail(thumbnailImage_, thumbnailData_.thumbnail.url, this);
    const QString& contentType = thumbnailData_.document.contentType;
    // The image test comes first, so a type containing both words counts as an image.
    if (contentType.contains(QLatin1String("image"))) {
        multimediaType_ = MultimediaType::image;
        expandImgBtn_->setActive(true);
    } else if (contentType.contains(QLatin1String("video"))) {
        multimediaType_ = MultimediaType::video;
        expandVideoBtn_->setActive(true);
    }
    thumbnailImage_->setColor(Qt::white);
    emit filled();
}

void GaleryThumbnail::LoadRemoteTextureToThumbnail(Picture* rawImage, const QString& url,
                                                   QObject* rectTransformToFitInImage) {
    routines.start(DownloadThumbnail(rawImage, url, rectTransformToFitInImage));
}

// Weak pointers and a copied address are used because the coroutine resumes after its caller has
// returned, when the targets may be gone.
Routine GaleryThumbnail::DownloadThumbnail(QPointer<Picture> imageThumbnail, QString url,
                                           QPointer<QObject> rectTransformToFitInImage) {
    qCInfo(lcGallery) << "DownloadThumbnail";
    std::optional<QSizeF> frame;
    if (rectTransformToFitInImage) {
        // Read by property name, so any QObject can be the frame; one without these properties
        // gives 0 by 0.
        frame = QSizeF(rectTransformToFitInImage->property("width").toReal(),
                       rectTransformToFitInImage->property("height").toReal());
    }
    const auto [picture, downloaded] = co_await PictureDownload::fetch(url, frame);
    // The picture object may have been destroyed during the wait.
    if (!imageThumbnail)
        co_return;
    if (!picture) {
        // A failed download leaves the cell empty; bytes that are no picture show it broken.
        if (downloaded)
            imageThumbnail->setStoredPicture(brokenPicture());
        co_return;
    }
    imageThumbnail->setStoredPicture(picture);
    // The frame may have gone during the wait too; the picture then stays without fitting.
    if (rectTransformToFitInImage)
        WebGLUtilities::FitImageToRect(imageThumbnail, rectTransformToFitInImage,
                                       picture->image.size());
}

void GaleryThumbnail::OnThumbnailClicked() {
    if (!mpm_) {
        qCWarning(lcGallery) << "no multimedia viewer in the scene";
        return;
    }
    mpm_->ShowMultimediaPanel(multimediaType_, thumbnailData_.document.url);
    // Only an image needs the downloader; for a video the call above is enough.
    if (multimediaType_ == MultimediaType::image && mpm_->imageDownloader()) {
        mpm_->imageDownloader()->LoadRemoteTextureTo(mpm_->multimediaRawIMG(),
                                                     thumbnailData_.thumbnail.url, true,
                                                     ImageDownloader::Rect(mpm_->canvasRect()));
    }
}

void GaleryThumbnail::PreloadImage() {
    // A video has no full picture: the viewer plays it from its address.
    if (multimediaType_ != MultimediaType::image || !mpm_ || !mpm_->imageDownloader())
        return;
    mpm_->imageDownloader()->LoadRemoteTextureTo(mpm_->multimediaRawIMG(),
                                                 thumbnailData_.document.url, false,
                                                 ImageDownloader::Rect(mpm_->canvasRect()));
}

PictureRef GaleryThumbnail::brokenPicture() {
    // Built on the first call and then shared by all cells: a plain light grey square of 96 by 96
    // pixels.
    static const PictureRef picture = [] {
        QImage image(96, 96, QImage::Format_RGB32);
        image.fill(QColor(0xE0, 0xE0, 0xE0));
        return PictureStore::instance().add(image);
    }();
    return picture;
}

}  // namespace jardin
