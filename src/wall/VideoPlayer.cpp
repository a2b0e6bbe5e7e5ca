/*
 * Plays a source after a delay: start() launches a coroutine that waits and then calls play(),
 * while player errors are only logged.
 */
#include "VideoPlayer.h"

#include "runtime/Awaitables.h"
#include "wall/WallLog.h"

namespace jardin {

VideoPlayer::VideoPlayer(QObject* parent) : Component(parent), player_(new QMediaPlayer(this)) {
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [](QMediaPlayer::Error, const QString& text) {
                qCWarning(lcWall).noquote() << "Video player error" << text;
            });
}

void VideoPlayer::setSource(const QUrl& value) {
    if (player_->source() == value)
        return;
    player_->setSource(value);
    emit sourceChanged();
}

void VideoPlayer::start() {
    routines.start(delayedStart());
}

Routine VideoPlayer::delayedStart() {
    // The source can still be set during this wait, since play() uses whatever the player holds
    // afterwards.
    co_await seconds(kStartDelaySeconds);
    qCInfo(lcWall) << "play video";
    player_->play();
}

}  // namespace jardin
