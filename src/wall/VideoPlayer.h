/*
 * Declares a component around a QMediaPlayer that it creates and parents to itself, with the
 * source settable from QML.
 */
#pragma once

#include <QMediaPlayer>
#include <QUrl>

#include "runtime/Component.h"

namespace jardin {

// Starts its video player five seconds after its first frame.
class VideoPlayer : public Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QMediaPlayer* player READ player CONSTANT)
  public:
    explicit VideoPlayer(QObject* parent = nullptr);

    static constexpr double kStartDelaySeconds = 5;

    // Read from the player itself, so there is no second copy of the URL to keep in step.
    QUrl source() const { return player_->source(); }
    void setSource(const QUrl& value);
    QMediaPlayer* player() const { return player_; }

  signals:
    void sourceChanged();

  protected:
    void start() override;

  private:
    Routine delayedStart();
    QMediaPlayer* player_;
};

}  // namespace jardin
