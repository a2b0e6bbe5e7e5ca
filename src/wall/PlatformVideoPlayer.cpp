#include "PlatformVideoPlayer.h"

#include <QMetaObject>
#include <QVariant>

namespace jardin {

// These signatures are looked up at run time; a mismatch gives a warning and no connection.
const char* const PlatformVideoPlayer::mediaStatusChangedSignal =
    SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus));
const char* const PlatformVideoPlayer::errorOccurredSignal =
    SIGNAL(errorOccurred(QMediaPlayer::Error, QString));

void PlatformVideoPlayer::setSource(const QUrl& source) {
    if (player_)
        player_->setProperty("source", source);
}

QUrl PlatformVideoPlayer::source() const {
    return player_ ? player_->property("source").toUrl() : QUrl();
}

void PlatformVideoPlayer::play() {
    if (player_)
        QMetaObject::invokeMethod(player_, "play");
}

void PlatformVideoPlayer::pause() {
    if (player_)
        QMetaObject::invokeMethod(player_, "pause");
}

void PlatformVideoPlayer::stop() {
    if (player_)
        QMetaObject::invokeMethod(player_, "stop");
}

void PlatformVideoPlayer::release() {
    stop();
    setSource(QUrl());
}

PlatformVideoPlayer::MediaStatus PlatformVideoPlayer::mediaStatus() const {
    return player_ ? static_cast<MediaStatus>(player_->property("mediaStatus").toInt()) : NoMedia;
}

PlatformVideoPlayer::PlaybackState PlatformVideoPlayer::playbackState() const {
    return player_ ? static_cast<PlaybackState>(player_->property("playbackState").toInt())
                   : StoppedState;
}

QString PlatformVideoPlayer::errorString() const {
    return player_ ? player_->property("errorString").toString() : QString();
}

QSize PlatformVideoPlayer::videoSize() const {
    if (!player_)
        return {};
    // The output is a video sink, or a VideoOutput item that has one.
    QObject* output = player_->property("videoOutput").value<QObject*>();
    // A VideoOutput item has no videoSize property, so the variant is invalid and its sink is
    // asked instead. A sink without a frame does have the property, holding an invalid size.
    if (output && !output->property("videoSize").isValid())
        output = output->property("videoSink").value<QObject*>();
    return output ? output->property("videoSize").toSize() : QSize();
}

}  // namespace jardin
