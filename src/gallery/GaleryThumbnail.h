#pragma once

#include <QPointer>
#include <QString>

#include "gallery/GaleryThumbnailData.h"
#include "runtime/Routine.h"
#include "runtime/view/Button.h"
#include "runtime/view/Picture.h"
#include "runtime/view/ViewObject.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/MultimediaType.h"

namespace jardin {

// One cell of the gallery grid: downloads its small picture and opens the multimedia viewer on
// the item when tapped. Created by GaleryManager under its grid container; the cell is its own
// view object, and its width and height are the cell's rectangle the picture is fitted into.
class GaleryThumbnail : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cells are created by GaleryManager")
    Q_PROPERTY(jardin::Picture* thumbnailImage READ thumbnailImage CONSTANT)
    Q_PROPERTY(jardin::Button* expandImgBtn READ expandImgBtn CONSTANT)
    Q_PROPERTY(jardin::Button* expandVideoBtn READ expandVideoBtn CONSTANT)
    Q_PROPERTY(jardin::MultimediaType multimediaType READ multimediaType NOTIFY filled)
    Q_PROPERTY(QString documentUrl READ documentUrl NOTIFY filled)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY heightChanged)
  public:
    explicit GaleryThumbnail(QObject* parent = nullptr);

    Picture* thumbnailImage() const { return thumbnailImage_; }
    Button* expandImgBtn() const { return expandImgBtn_; }
    Button* expandVideoBtn() const { return expandVideoBtn_; }
    MultimediaType multimediaType() const { return multimediaType_; }
    const GaleryThumbnailData& thumbnailData() const { return thumbnailData_; }
    QString documentUrl() const { return thumbnailData_.document.url; }
    MultimediaPanelManager* mpm() const { return mpm_; }

    qreal width() const { return width_; }
    void setWidth(qreal value);
    qreal height() const { return height_; }
    void setHeight(qreal value);

    void InitThumbnail(const GaleryThumbnailData& thumbnailData);
    void OnThumbnailClicked();
    // Fetches the full picture of a picture cell into the viewer's downloader cache without
    // showing it.
    void PreloadImage();
    // Downloads the picture at `url` into `rawImage`, fitted into `rectTransformToFitInImage`
    // (anything with width and height; none = natural size).
    void LoadRemoteTextureToThumbnail(Picture* rawImage, const QString& url,
                                      QObject* rectTransformToFitInImage);

    // What a cell shows when the downloaded bytes are no picture.
    static PictureRef brokenPicture();

    Routines routines;

  signals:
    void filled();
    void widthChanged();
    void heightChanged();

  private:
    Routine DownloadThumbnail(QPointer<Picture> imageThumbnail, QString url,
                              QPointer<QObject> rectTransformToFitInImage);

    Picture* thumbnailImage_;
    Button* expandImgBtn_;
    Button* expandVideoBtn_;
    GaleryThumbnailData thumbnailData_;
    MultimediaType multimediaType_ = MultimediaType::image;
    QPointer<MultimediaPanelManager> mpm_;
    qreal width_ = 0;
    qreal height_ = 0;
};

}  // namespace jardin
