/*
 * Starts playback from a coroutine that waits first; player_ is read after the wait, so a player
 * assigned in the meantime is the one played.
 */
#include "VideoPlayer.h"

#include "runtime/Awaitables.h"
#include "wall/WallLog.h"

namespace jardin {

void VideoPlayer::setPlayer(QObject* player) {
    if (player_.object() == player)
        return;
    player_ = PlatformVideoPlayer(player);
    emit playerChanged();
}

void VideoPlayer::start() {
    routines.start(delayedStart());
}

Routine VideoPlayer::delayedStart() {
    co_await seconds(kStartDelaySeconds);
    qCInfo(lcWall) << "play video";
    player_.play();
}

}  // namespace jardin
