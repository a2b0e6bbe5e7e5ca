#pragma once

#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>

#include "runtime/Component.h"
#include "runtime/PictureStore.h"
#include "runtime/view/Button.h"
#include "runtime/view/Picture.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaFileWithThumbnail.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/MultimediaType.h"

namespace jardin {

// A media tile of a post card: downloads its preview and opens the viewer when tapped; a document
// (type `none`) is downloaded and opened with the platform's handler instead. Its view object
// starts hidden; the card shows the visible tile. Its decoded pictures are kept while a view draws
// it: once no view does (the list let its card go, far from the screen), they are released, and
// decoded again (from the picture cache) when a view draws it anew.
class PostMultimediaObject : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by post cards")
    Q_PROPERTY(jardin::Picture* imageThumbnail READ imageThumbnail CONSTANT)
    Q_PROPERTY(jardin::Button* expandVideoBtn READ expandVideoBtn CONSTANT)
    Q_PROPERTY(jardin::Button* expandImageBtn READ expandImageBtn CONSTANT)
    Q_PROPERTY(jardin::ViewObject* loadingIcon READ loadingIcon CONSTANT)
    Q_PROPERTY(jardin::ImageDownloader* imageDownloader READ imageDownloader CONSTANT)
    Q_PROPERTY(jardin::MultimediaTypeNs::MultimediaType multimediaType READ multimediaType NOTIFY
                   multimediaChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY multimediaChanged)
    Q_PROPERTY(bool isDocument READ isDocument NOTIFY multimediaChanged)
    // The tile's own rectangle, which previews are fitted into.
    Q_PROPERTY(QSizeF tileSize READ tileSize WRITE setTileSize NOTIFY tileSizeChanged)
  public:
    explicit PostMultimediaObject(QObject* parent = nullptr);

    Picture* imageThumbnail() const { return imageThumbnail_; }
    Button* expandVideoBtn() const { return expandVideoBtn_; }
    Button* expandImageBtn() const { return expandImageBtn_; }
    ViewObject* loadingIcon() const { return loadingIcon_; }
    ImageDownloader* imageDownloader() const { return imageDownloader_; }
    MultimediaType multimediaType() const { return multimediaType_; }
    bool isDocument() const { return multimediaType_ == MultimediaType::none; }
    QString caption() const { return multimediaFile_.document.description; }
    QSizeF tileSize() const { return tileSize_; }
    void setTileSize(const QSizeF& value);
    const MultimediaFileWithThumbnail& multimediaFile() const { return multimediaFile_; }
    const PictureRef& thumbnailTexture2D() const { return thumbnailTexture2D_; }
    MultimediaPanelManager* multimediaPanelManager() const { return multimediaPanelManager_; }

    void InitPostMultimediaObject(const MultimediaFileWithThumbnail& multimediaFile);
    // Fills the downloader's cache with a picture medium; returns the tile's type.
    jardin::MultimediaTypeNs::MultimediaType LoadMultimedia();
    Q_INVOKABLE void OnPointerClick();
    // The view forwards that `view` draws the tile from now on, until `view` is destroyed.
    Q_INVOKABLE void drawnBy(QObject* view);
    bool picturesReleased() const { return released_; }
    void LoadRemoteTextureToThumbnail(Picture* rawImage, const QString& url,
                                      QSizeF rectTransformToFitInImage);

  signals:
    void multimediaChanged();
    void tileSizeChanged();

  private:
    void loadPictures();
    void releasePictures();
    void notDrawnBy(QObject* view);
    void ShowPreloadedPicture(Picture* viewerPicture, QSizeF canvas);
    Routine previewRoutine(QPointer<Picture> rawImage, QString url, QSizeF rect);
    Routine openDocumentRoutine();

    Picture* imageThumbnail_;
    Button* expandVideoBtn_;
    Button* expandImageBtn_;
    ViewObject* loadingIcon_;
    ImageDownloader* imageDownloader_;
    MultimediaFileWithThumbnail multimediaFile_;
    MultimediaType multimediaType_ = MultimediaType::image;
    PictureRef thumbnailTexture2D_;
    QPointer<MultimediaPanelManager> multimediaPanelManager_;
    QSizeF tileSize_{328, 240};
    QMetaObject::Connection preloadedConnection_;
    QSet<QObject*> views_;
    bool released_ = false;
    // Counts releases, so a preview arriving after one is not kept.
    int generation_ = 0;
};

}  // namespace jardin
