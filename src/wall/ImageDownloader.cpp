#include "ImageDownloader.h"

#include <QImage>

#include "runtime/ApplicationState.h"
#include "runtime/Scene.h"
#include "services/WebGLUtilities.h"
#include "wall/PictureDownload.h"
#include "wall/WallLog.h"
#include "wall/ZoomImage.h"

namespace jardin {

void ImageDownloader::setNullProfilePicture(const QString& value) {
    if (nullProfilePicture_ == value)
        return;
    nullProfilePicture_ = value;
    // The cached placeholder came from the old path; dropping it makes placeholder() load the new
    // one at the next failure.
    placeholder_.reset();
    emit nullProfilePictureChanged();
}

void ImageDownloader::LoadRemoteTextureTo(Picture* rawImage, const QString& url, bool assignTexture,
                                          Rect rectTransformToFitInImage) {
    if (url != lastUrlLoaded_) {
        routines.start(downloadRoutine(rawImage, url, assignTexture, rectTransformToFitInImage));
        return;
    }
    if (lastTexture_)
        AssignTexture(rawImage, lastTexture_, rectTransformToFitInImage);
}

void ImageDownloader::LoadRemoteTextureTo(Picture* rawImage, const QString& url, bool assignTexture,
                                          QSizeF rectToFitIn) {
    LoadRemoteTextureTo(rawImage, url, assignTexture,
                        rectToFitIn.isValid() ? Rect(rectToFitIn) : std::nullopt);
}

void ImageDownloader::release() {
    routines.stopAll();
    lastTexture_.reset();
    if (lastUrlLoaded_.isEmpty())
        return;
    lastUrlLoaded_.clear();
    emit lastUrlLoadedChanged();
}

void ImageDownloader::AssignTexture(Picture* rawImage, const PictureRef& texture2D,
                                    Rect rectToFitInImage) {
    if (!rawImage)
        return;
    rawImage->setStoredPicture(texture2D);
    if (rectToFitInImage && texture2D)
        WebGLUtilities::FitImageToRect(rawImage, *rectToFitInImage,
                                       QSizeF(texture2D->image.size()));
    // Runs after the fitting, so that the zoom takes the fitted scale as its normal size.
    for (ZoomImage* zoom : Scene::findAll<ZoomImage>())
        if (zoom->myImage() == rawImage)
            zoom->setNormalSize(QVector3D(rawImage->scale(), rawImage->scale(), 1));
}

// The parameters are copies because the routine outlives the call that started it; references
// could dangle after the first co_await.
Routine ImageDownloader::downloadRoutine(QPointer<Picture> rawImage, QString url,
                                         bool assignTexture, Rect rect) {
    // A preload (a picture not shown yet) waits while the application is in the background.
    if (!assignTexture)
        co_await untilApplicationActive();
    PictureRef picture = (co_await PictureDownload::fetch(url, rect)).picture;
    if (!picture) {
        showPlaceholder(rawImage, rect);
        co_return;
    }
    // The element may have been destroyed during the download; the weak pointer is then null and
    // the cache stays as it was.
    if (!rawImage)
        co_return;
    lastTexture_ = std::move(picture);
    lastUrlLoaded_ = url;
    emit lastUrlLoadedChanged();
    if (assignTexture)
        AssignTexture(rawImage, lastTexture_, rect);
}

void ImageDownloader::showPlaceholder(Picture* rawImage, Rect rect) {
    if (!rawImage)
        return;
    if (const PictureRef picture = placeholder())
        AssignTexture(rawImage, picture, rect);
    else
        rawImage->setPicture(nullProfilePicture_);
}

PictureRef ImageDownloader::placeholder() {
    if (!placeholder_ && !nullProfilePicture_.isEmpty()) {
        QString path = nullProfilePicture_;
        // "qrc:/a.png" becomes ":/a.png", the form in which QImage opens a resource.
        if (path.startsWith(QLatin1String("qrc:")))
            path = path.mid(3);
        QImage image(path);
        if (!image.isNull())
            placeholder_ = PictureStore::instance().add(std::move(image));
    }
    return placeholder_;
}

}  // namespace jardin
