#pragma once

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <optional>

#include "runtime/Component.h"
#include "runtime/PictureStore.h"
#include "runtime/view/Picture.h"

namespace jardin {

// Downloads pictures for one view object and remembers only the latest one: asking again for the
// same URL reuses it without a request. A failed download shows the placeholder.
class ImageDownloader : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // The placeholder shown when a download fails: a picture resource (":/..." or "qrc:/...").
    Q_PROPERTY(QString nullProfilePicture READ nullProfilePicture WRITE setNullProfilePicture NOTIFY
                   nullProfilePictureChanged)
    Q_PROPERTY(QString lastUrlLoaded READ lastUrlLoaded NOTIFY lastUrlLoadedChanged)
  public:
    using Rect = std::optional<QSizeF>;

    explicit ImageDownloader(QObject* parent = nullptr) : Component(parent) {}

    QString nullProfilePicture() const { return nullProfilePicture_; }
    void setNullProfilePicture(const QString& value);
    QString lastUrlLoaded() const { return lastUrlLoaded_; }
    const PictureRef& lastTexture() const { return lastTexture_; }

    // Shows the picture at `url` in `rawImage` (only caches it when `assignTexture` is false),
    // fitted into `rectTransformToFitInImage` when given. The cached picture of the same URL is
    // assigned at once, whatever `assignTexture` says.
    void LoadRemoteTextureTo(Picture* rawImage, const QString& url, bool assignTexture,
                             Rect rectTransformToFitInImage = std::nullopt);
    void LoadRemoteTextureTo(jardin::Picture* rawImage, const QString& url, bool assignTexture,
                             QSizeF rectToFitIn);

    // Forgets the latest picture and stops a download under way.
    void release();

    // Puts a picture into the element, fits it into `rectToFitInImage` and tells the element's
    // zoom its normal size.
    static void AssignTexture(Picture* rawImage, const PictureRef& texture2D,
                              Rect rectToFitInImage = std::nullopt);

  signals:
    void nullProfilePictureChanged();
    void lastUrlLoadedChanged();

  private:
    Routine downloadRoutine(QPointer<Picture> rawImage, QString url, bool assignTexture, Rect rect);
    PictureRef placeholder();
    void showPlaceholder(Picture* rawImage, Rect rect);

    QString nullProfilePicture_;
    PictureRef placeholder_;
    QString lastUrlLoaded_;
    PictureRef lastTexture_;
};

}  // namespace jardin
