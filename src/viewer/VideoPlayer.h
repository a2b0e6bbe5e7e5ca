#pragma once

#include "runtime/Component.h"
#include "wall/PlatformVideoPlayer.h"

namespace jardin {

// Starts its video player five seconds after its first frame.
class VideoPlayer : public Component {
    Q_OBJECT
    QML_ELEMENT
    // The platform's video player on the same object (Qt Multimedia's MediaPlayer).
    Q_PROPERTY(QObject* player READ playerObject WRITE setPlayer NOTIFY playerChanged)
  public:
    explicit VideoPlayer(QObject* parent = nullptr) : Component(parent) {}

    static constexpr double kStartDelaySeconds = 5;

    QObject* playerObject() const { return player_.object(); }
    void setPlayer(QObject* player);
    const PlatformVideoPlayer& player() const { return player_; }

  signals:
    void playerChanged();

  protected:
    void start() override;

  private:
    Routine delayedStart();
    PlatformVideoPlayer player_;
};

}  // namespace jardin
