#pragma once

#include <QMediaPlayer>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include "runtime/Component.h"
#include "runtime/PictureStore.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaType.h"

class QAudioOutput;

namespace jardin {

// The full-screen viewer of a scene: shows a picture that the caller puts into `multimediaRawIMG`,
// or prepares and plays a video from its URL.
class MultimediaPanelManager : public Component {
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
    // The video player, made when the first video is shown (the platform's media stack is slow
    // to start, so an app that shows no video never pays for it); the view connects its video
    // output to it. Null until then.
    Q_PROPERTY(QMediaPlayer* videoPlayer READ currentVideoPlayer NOTIFY videoPlayerChanged)
    // What `multimediaRawIMG` shows while it shows the video player's frames.
    Q_PROPERTY(QString videoTexture READ videoTexture CONSTANT)
  public:
    explicit MultimediaPanelManager(QObject* parent = nullptr);
    ~MultimediaPanelManager() override;

    static QString videoTexture() { return QStringLiteral("jardin:video-texture"); }

    QSizeF canvasRect() const { return canvasRect_; }
    void setCanvasRect(const QSizeF& value);
    ImageDownloader* imageDownloader() const { return imageDownloader_; }
    ViewObject* multimediaPanel() const { return multimediaPanel_; }
    Picture* multimediaRawIMG() const { return multimediaRawIMG_; }
    ViewObject* videoControlerObjects() const { return videoControlerObjects_; }
    TextLabel* loadingTMP() const { return loadingTMP_; }
    QMediaPlayer* currentVideoPlayer() const { return videoPlayer_; }
    // The player, made on first use.
    QMediaPlayer* videoPlayer();
    const PictureRef& blackPicture() const { return blackPicture_; }

    Q_INVOKABLE void ShowMultimediaPanel(jardin::MultimediaTypeNs::MultimediaType multimediaType,
                                         const QString& multimediaURL);
    Q_INVOKABLE void CloseImage();
    Q_INVOKABLE void ClearOutRenderTexture();
    // Play and pause of the video controls.
    Q_INVOKABLE void PlayVideo();
    Q_INVOKABLE void PauseVideo();

  signals:
    void canvasRectChanged();
    void bindingsChanged();
    void videoPlayerChanged();

  protected:
    void awake() override;
    void onDisable() override;

  private:
    Routine videoRoutine(QString url);
    Routine startVideoRoutine();
    // The natural pixel size of the video being played (invalid when unknown).
    QSize videoSize() const;
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onPlayerError(QMediaPlayer::Error error, const QString& errorString);

    QSizeF canvasRect_{360, 640};
    QPointer<ImageDownloader> imageDownloader_;
    QPointer<ViewObject> multimediaPanel_;
    QPointer<Picture> multimediaRawIMG_;
    QPointer<ViewObject> videoControlerObjects_;
    QPointer<TextLabel> loadingTMP_;
    QMediaPlayer* videoPlayer_ = nullptr;
    QAudioOutput* audioOutput_ = nullptr;
    PictureRef blackPicture_;
    QMetaObject::Connection preparedConnection_;
};

}  // namespace jardin
