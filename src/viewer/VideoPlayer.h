#pragma once

#include "runtime/Component.h"
#include "wall/PlatformVideoPlayer.h"

namespace jardin {

// Starts its video player five seconds after its first frame. Until then the view shows that the
// video is coming; a player that fails says so. The end of its scene and quitting the app stop
// the player before its view goes.
class VideoPlayer : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // The platform's video player on the same object (Qt Multimedia's MediaPlayer).
    Q_PROPERTY(QObject* player READ playerObject WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  public:
    explicit VideoPlayer(QObject* parent = nullptr);

    static constexpr double kStartDelaySeconds = 5;

    QObject* playerObject() const { return player_.object(); }
    void setPlayer(QObject* player);
    const PlatformVideoPlayer& player() const { return player_; }
    bool waiting() const { return waiting_; }
    bool failed() const { return failed_; }

  signals:
    void playerChanged();
    void stateChanged();

  protected:
    void start() override;
    void onDisable() override;

  private slots:
    void onPlayerError();

  private:
    Routine delayedStart();
    void release();
    PlatformVideoPlayer player_;
    bool waiting_ = true;
    bool failed_ = false;
};

}  // namespace jardin
