#pragma once

#include <QPointer>
#include <QSizeF>
#include <QString>

#include "runtime/Component.h"
#include "runtime/PictureStore.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaType.h"
#include "wall/PlatformVideoPlayer.h"

namespace jardin {

// The full-screen viewer of a scene: shows a picture that the caller puts into `multimediaRawIMG`,
// or prepares and plays a video from its URL. It sits on its overlay: closing the overlay disables
// it, which removes the picture and releases what nothing shows any more.
class MultimediaPanelManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // The frame pictures are fitted into (the scene's canvas).
    Q_PROPERTY(QSizeF canvasRect READ canvasRect WRITE setCanvasRect NOTIFY canvasRectChanged)
    Q_PROPERTY(
        jardin::ImageDownloader* imageDownloader MEMBER imageDownloader_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* multimediaPanel MEMBER multimediaPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Picture* multimediaRawIMG MEMBER multimediaRawIMG_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* videoControlerObjects MEMBER videoControlerObjects_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* loadingTMP MEMBER loadingTMP_ NOTIFY bindingsChanged)
    // True from the first video on: the view then makes the video player (the platform's media
    // stack is slow to start, so an app that shows no video never pays for it).
    Q_PROPERTY(bool videoWanted READ videoWanted NOTIFY videoWantedChanged)
    // The platform's video player (Qt Multimedia's MediaPlayer), bound by the view once made.
    Q_PROPERTY(
        QObject* videoPlayer READ videoPlayerObject WRITE setVideoPlayer NOTIFY videoPlayerChanged)
    // What `multimediaRawIMG` shows while it shows the video player's frames.
    Q_PROPERTY(QString videoTexture READ videoTexture CONSTANT)
    // Why the video shown cannot be played; empty while it loads or plays.
    Q_PROPERTY(QString videoError READ videoError NOTIFY videoErrorChanged)
  public:
    static const QString kVideoFailed;

    explicit MultimediaPanelManager(QObject* parent = nullptr);

    static QString videoTexture() { return QStringLiteral("jardin:video-texture"); }
    // How long a playing video may take to show its first frame before the viewer stops
    // waiting for its size.
    static constexpr int kVideoFrameTimeoutSeconds = 15;

    // The scene's viewer: an open one first, else the closed one.
    static MultimediaPanelManager* sceneViewer();

    QSizeF canvasRect() const { return canvasRect_; }
    void setCanvasRect(const QSizeF& value);
    ImageDownloader* imageDownloader() const { return imageDownloader_; }
    ViewObject* multimediaPanel() const { return multimediaPanel_; }
    Picture* multimediaRawIMG() const { return multimediaRawIMG_; }
    ViewObject* videoControlerObjects() const { return videoControlerObjects_; }
    TextLabel* loadingTMP() const { return loadingTMP_; }
    bool videoWanted() const { return videoWanted_; }
    QObject* videoPlayerObject() const { return videoPlayer_.object(); }
    void setVideoPlayer(QObject* player);
    const PlatformVideoPlayer& videoPlayer() const { return videoPlayer_; }
    const PictureRef& blackPicture() const { return blackPicture_; }
    QString videoError() const { return videoError_; }

    void ShowMultimediaPanel(jardin::MultimediaTypeNs::MultimediaType multimediaType,
                             const QString& multimediaURL);
    Q_INVOKABLE void CloseImage();
    Q_INVOKABLE void ClearOutRenderTexture();
    // Play and pause of the video controls.
    Q_INVOKABLE void PlayVideo();
    Q_INVOKABLE void PauseVideo();

  signals:
    void canvasRectChanged();
    void bindingsChanged();
    void videoWantedChanged();
    void videoPlayerChanged();
    void videoErrorChanged();

  protected:
    void awake() override;
    void onDisable() override;

  private slots:
    void onMediaStatusChanged();
    void onPlayerError();

  private:
    Routine videoRoutine(QString url);
    Routine startVideoRoutine();
    void setVideoError(const QString& text);

    QSizeF canvasRect_{360, 640};
    QPointer<ImageDownloader> imageDownloader_;
    QPointer<ViewObject> multimediaPanel_;
    QPointer<Picture> multimediaRawIMG_;
    QPointer<ViewObject> videoControlerObjects_;
    QPointer<TextLabel> loadingTMP_;
    bool videoWanted_ = false;
    PlatformVideoPlayer videoPlayer_;
    bool playerFailed_ = false;
    PictureRef blackPicture_;
    QString videoError_;
};

}  // namespace jardin
