#include "MultimediaPanelManager.h"

#include <QAudioOutput>
#include <QImage>
#include <QMediaMetaData>
#include <QVideoSink>

#include "runtime/Awaitables.h"
#include "wall/WallLog.h"

namespace jardin {

MultimediaPanelManager::MultimediaPanelManager(QObject* parent) : Component(parent) {}

QMediaPlayer* MultimediaPanelManager::videoPlayer() {
    if (videoPlayer_)
        return videoPlayer_;
    videoPlayer_ = new QMediaPlayer(this);
    audioOutput_ = new QAudioOutput(this);
    videoPlayer_->setAudioOutput(audioOutput_);
    // Frames go here until the view connects its video output.
    videoPlayer_->setVideoSink(new QVideoSink(this));
    connect(videoPlayer_, &QMediaPlayer::errorOccurred, this,
            &MultimediaPanelManager::onPlayerError);
    preparedConnection_ = connect(videoPlayer_, &QMediaPlayer::mediaStatusChanged, this,
                                  &MultimediaPanelManager::onMediaStatusChanged);
    emit videoPlayerChanged();
    return videoPlayer_;
}

MultimediaPanelManager::~MultimediaPanelManager() {
    disconnect(preparedConnection_);
}

void MultimediaPanelManager::setCanvasRect(const QSizeF& value) {
    if (canvasRect_ == value)
        return;
    canvasRect_ = value;
    emit canvasRectChanged();
}

void MultimediaPanelManager::awake() {
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Qt::black);
    blackPicture_ = PictureStore::instance().add(std::move(black));
    if (multimediaRawIMG_)
        multimediaRawIMG_->setStoredPicture(blackPicture_);
}

void MultimediaPanelManager::ShowMultimediaPanel(MultimediaType multimediaType,
                                                 const QString& multimediaURL) {
    if (multimediaPanel_)
        multimediaPanel_->setActive(true);
    routines.stopAll();
    if (multimediaType == MultimediaType::video)
        routines.start(videoRoutine(multimediaURL));
}

Routine MultimediaPanelManager::videoRoutine(QString url) {
    if (multimediaRawIMG_)
        multimediaRawIMG_->setPicture(videoTexture());
    if (loadingTMP_)
        loadingTMP_->setActive(true);
    url.replace(QLatin1Char(' '), QLatin1String("%20"));
    videoPlayer()->setSource(QUrl(url, QUrl::TolerantMode));
    co_await nextFrame();
}

void MultimediaPanelManager::onMediaStatusChanged(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::LoadedMedia)
        routines.start(startVideoRoutine());
}

// Playback starts on the frame after preparation, never inside the player's own event.
Routine MultimediaPanelManager::startVideoRoutine() {
    co_await nextFrame();
    videoPlayer()->play();
    if (loadingTMP_)
        loadingTMP_->setActive(false);
    // The size is known once the first frame is decoded.
    co_await until([this] { return videoSize().isValid(); });
    const QSize natural = videoSize();
    if (multimediaRawIMG_) {
        multimediaRawIMG_->setWidth(natural.width());
        multimediaRawIMG_->setHeight(natural.height());
    }
}

QSize MultimediaPanelManager::videoSize() const {
    if (!videoPlayer_)
        return {};
    QSize size = videoPlayer_->metaData().value(QMediaMetaData::Resolution).toSize();
    const auto tracks = videoPlayer_->videoTracks();
    const int track = videoPlayer_->activeVideoTrack();
    if (!size.isValid() && track >= 0 && track < tracks.size())
        size = tracks[track].value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() && videoPlayer_->videoSink())
        size = videoPlayer_->videoSink()->videoSize();
    return size;
}

void MultimediaPanelManager::onPlayerError(QMediaPlayer::Error error, const QString& errorString) {
    qCWarning(lcWall).noquote() << "Video player error" << int(error) << errorString;
}

void MultimediaPanelManager::CloseImage() {
    if (multimediaRawIMG_)
        multimediaRawIMG_->setStoredPicture(blackPicture_);
    if (loadingTMP_)
        loadingTMP_->setActive(false);
    if (videoControlerObjects_)
        videoControlerObjects_->setActive(false);
}

void MultimediaPanelManager::ClearOutRenderTexture() {
    routines.stopAll();
    if (!videoPlayer_)
        return;
    videoPlayer_->stop();
    // An empty source drops the last frame the video output holds.
    videoPlayer_->setSource(QUrl());
}

void MultimediaPanelManager::PlayVideo() {
    videoPlayer()->play();
}

void MultimediaPanelManager::PauseVideo() {
    if (videoPlayer_)
        videoPlayer_->pause();
}

void MultimediaPanelManager::onDisable() {
    if (multimediaRawIMG_)
        multimediaRawIMG_->clearPicture();
    PictureStore::instance().releaseUnreferenced();
}

}  // namespace jardin
