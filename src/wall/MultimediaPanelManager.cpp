#include "MultimediaPanelManager.h"

#include <QCoreApplication>
#include <QImage>

#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "wall/WallLog.h"

namespace jardin {

const QString MultimediaPanelManager::kVideoFailed =
    QStringLiteral("No se pudo cargar el video. Inténtalo de nuevo más tarde.");

MultimediaPanelManager::MultimediaPanelManager(QObject* parent) : Component(parent) {}

MultimediaPanelManager* MultimediaPanelManager::sceneViewer() {
    if (auto* open = Scene::findEnabled<MultimediaPanelManager>())
        return open;
    return Scene::find<MultimediaPanelManager>();
}

void MultimediaPanelManager::setCanvasRect(const QSizeF& value) {
    if (canvasRect_ == value)
        return;
    canvasRect_ = value;
    emit canvasRectChanged();
}

// The prepare-completed handler follows the player: it is unsubscribed from one that is replaced
// or destroyed.
void MultimediaPanelManager::setVideoPlayer(QObject* player) {
    if (videoPlayer_.object() == player)
        return;
    // Drops every connection from the old player to this object, so its late events can't start a
    // routine for the new one.
    if (QObject* old = videoPlayer_.object())
        disconnect(old, nullptr, this, nullptr);
    videoPlayer_ = PlatformVideoPlayer(player);
    if (player) {
        connect(player, PlatformVideoPlayer::mediaStatusChangedSignal, this,
                SLOT(onMediaStatusChanged()));
        connect(player, PlatformVideoPlayer::errorOccurredSignal, this, SLOT(onPlayerError()));
    }
    emit videoPlayerChanged();
}

void MultimediaPanelManager::awake() {
    // A player still playing when the window and the engine are torn down keeps writing into a
    // video output that is gone; quitting stops it first.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this,
                &MultimediaPanelManager::ClearOutRenderTexture);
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
    setVideoError(QString());
    url.replace(QLatin1Char(' '), QLatin1String("%20"));
    if (!videoWanted_) {
        videoWanted_ = true;
        emit videoWantedChanged();  // the view makes the player now
    }
    if (!videoPlayer_) {
        qCWarning(lcWall) << "No video player in the viewer";
        co_return;
    }
    playerFailed_ = false;
    videoPlayer_.setSource(QUrl(url, QUrl::TolerantMode));
    co_await nextFrame();
}

void MultimediaPanelManager::onMediaStatusChanged() {
    if (videoPlayer_.mediaStatus() == PlatformVideoPlayer::LoadedMedia)
        routines.start(startVideoRoutine());
}

// Playback starts on the frame after preparation, never inside the player's own event.
Routine MultimediaPanelManager::startVideoRoutine() {
    co_await nextFrame();
    videoPlayer_.play();
    if (loadingTMP_)
        loadingTMP_->setActive(false);
    // The size is known once the first frame is decoded; a video that never decodes one ends the
    // wait with its error or the time-out.
    Clock& clock = Platform::instance().clock();
    const QDateTime giveUp = clock.now().addSecs(kVideoFrameTimeoutSeconds);
    co_await until([&] {
        return videoPlayer_.videoSize().isValid() || playerFailed_ || clock.now() >= giveUp;
    });
    const QSize natural = videoPlayer_.videoSize();
    if (!natural.isValid()) {
        qCWarning(lcWall) << "The video showed no frame";
        setVideoError(kVideoFailed);
        co_return;
    }
    if (multimediaRawIMG_) {
        multimediaRawIMG_->setWidth(natural.width());
        multimediaRawIMG_->setHeight(natural.height());
    }
}

void MultimediaPanelManager::onPlayerError() {
    playerFailed_ = true;
    qCWarning(lcWall).noquote() << "Video player error" << videoPlayer_.errorString();
    if (loadingTMP_)
        loadingTMP_->setActive(false);
    setVideoError(kVideoFailed);
}

void MultimediaPanelManager::setVideoError(const QString& text) {
    if (videoError_ == text)
        return;
    videoError_ = text;
    emit videoErrorChanged();
}

void MultimediaPanelManager::CloseImage() {
    setVideoError(QString());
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
    videoPlayer_.release();
}

void MultimediaPanelManager::PlayVideo() {
    videoPlayer_.play();
}

void MultimediaPanelManager::PauseVideo() {
    videoPlayer_.pause();
}

void MultimediaPanelManager::onDisable() {
    routines.stopAll();
    if (multimediaRawIMG_)
        multimediaRawIMG_->clearPicture();
}

}  // namespace jardin
