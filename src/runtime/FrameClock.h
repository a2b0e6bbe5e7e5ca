#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

namespace jardin {

// Ticks once per frame while something waits on a frame, and stays silent otherwise, so an idle
// app does not wake up. In manual mode (tests) only tick() advances it.
class FrameClock : public QObject {
    Q_OBJECT
  public:
    enum class Phase { Frame, EndOfFrame };
    using WaiterId = quint64;

    explicit FrameClock(bool manual = false, QObject* parent = nullptr);

    WaiterId wait(Phase phase, std::function<void()> callback);
    void cancel(WaiterId id);
    int waiting() const { return static_cast<int>(waiters_.size()); }
    bool isTicking() const { return timer_.isActive(); }
    bool isManual() const { return manual_; }
    quint64 frameCount() const { return frames_; }

    // One frame: first the frame waiters, then the end-of-frame waiters. Waiters added during a
    // tick wait for the next one.
    void tick();

  private:
    void updateTimer();
    struct Waiter {
        Phase phase;
        std::function<void()> callback;
    };
    bool manual_;
    QTimer timer_;
    std::map<WaiterId, Waiter> waiters_;
    WaiterId next_ = 1;
    quint64 frames_ = 0;
};

}  // namespace jardin
