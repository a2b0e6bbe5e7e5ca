#include "VideoPlayer.h"

#include <QCoreApplication>

#include "runtime/Awaitables.h"
#include "wall/WallLog.h"

namespace jardin {

VideoPlayer::VideoPlayer(QObject* parent) : Component(parent) {
    // A player still playing when the window and the engine are torn down keeps writing into a
    // video output that is gone; quitting stops it first.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &VideoPlayer::release);
}

void VideoPlayer::setPlayer(QObject* player) {
    if (player_.object() == player)
        return;
    if (QObject* old = player_.object())
        disconnect(old, nullptr, this, nullptr);
    player_ = PlatformVideoPlayer(player);
    if (player)
        connect(player, PlatformVideoPlayer::errorOccurredSignal, this, SLOT(onPlayerError()));
    emit playerChanged();
}

void VideoPlayer::start() {
    routines.start(delayedStart());
}

Routine VideoPlayer::delayedStart() {
    co_await seconds(kStartDelaySeconds);
    qCInfo(lcWall) << "play video";
    player_.play();
    waiting_ = false;
    emit stateChanged();
}

void VideoPlayer::onDisable() {
    release();
}

void VideoPlayer::onPlayerError() {
    qCWarning(lcWall).noquote() << "Video player error" << player_.errorString();
    failed_ = true;
    emit stateChanged();
}

void VideoPlayer::release() {
    routines.stopAll();
    player_.release();
}

}  // namespace jardin
