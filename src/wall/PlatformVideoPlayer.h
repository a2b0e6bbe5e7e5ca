#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

namespace jardin {

// The platform's video player: Qt Multimedia's MediaPlayer, which the viewer's QML makes when the
// first video is shown. It is reached through its meta-object (properties, slots and signals by
// name), so nothing of the app links Qt Multimedia: its libraries load with that QML only.
class PlatformVideoPlayer {
  public:
    // The numbers of QMediaPlayer::MediaStatus and QMediaPlayer::PlaybackState.
    enum MediaStatus {
        NoMedia,
        LoadingMedia,
        LoadedMedia,
        StalledMedia,
        BufferingMedia,
        BufferedMedia,
        EndOfMedia,
        InvalidMedia
    };
    enum PlaybackState { StoppedState, PlayingState, PausedState };

    // The player's signals, for QObject::connect with SIGNAL().
    static const char* const mediaStatusChangedSignal;
    static const char* const errorOccurredSignal;

    explicit PlatformVideoPlayer(QObject* player = nullptr) : player_(player) {}

    QObject* object() const { return player_; }
    explicit operator bool() const { return !player_.isNull(); }

    void setSource(const QUrl& source);
    QUrl source() const;
    void play();
    void pause();
    void stop();
    // Stops and drops the source, which ends the platform's playback threads and frees the last
    // frame the video output holds.
    void release();
    MediaStatus mediaStatus() const;
    PlaybackState playbackState() const;
    QString errorString() const;
    // The natural pixel size of the video, known once its output received a frame (invalid
    // before).
    QSize videoSize() const;

  private:
    QPointer<QObject> player_;
};

}  // namespace jardin
