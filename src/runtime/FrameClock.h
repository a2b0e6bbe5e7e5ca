#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <functional>
#include <map>

namespace jardin {

// Ticks once per frame while something waits on a frame, and stays silent otherwise, so an idle
// app does not wake up. With a window it ticks on the window's rendered frames: while something
// waits it asks the window for a frame and ticks on the GUI thread when that frame starts (after
// animations advanced, before the scene is polished and synchronised, so what the waiters change
// is drawn in that frame). Without a window, or while the window is not exposed, a timer at the
// screen's refresh rate stands in. In manual mode (tests) only tick() advances it.
class FrameClock : public QObject {
    Q_OBJECT
  public:
    enum class Phase { Frame, EndOfFrame };
    using WaiterId = quint64;

    explicit FrameClock(bool manual = false, QObject* parent = nullptr);

    // The window whose frames drive the clock (null: the timer does).
    void setWindow(QQuickWindow* window);
    QQuickWindow* window() const { return window_; }

    WaiterId wait(Phase phase, std::function<void()> callback);
    void cancel(WaiterId id);
    int waiting() const { return static_cast<int>(waiters_.size()); }
    // A frame is asked for or the timer runs.
    bool isTicking() const { return timer_.isActive() || frameRequested_; }
    quint64 frameCount() const { return frames_; }

    // One frame: first the frame waiters, then the end-of-frame waiters. Waiters added during a
    // tick wait for the next one.
    void tick();

  private:
    void schedule();
    bool drivenByWindow() const;
    void onWindowFrame();

    struct Waiter {
        Phase phase;
        std::function<void()> callback;
    };
    bool manual_;
    QTimer timer_;
    // Stands in for a frame the window was asked for and did not render (it was hidden meanwhile).
    QTimer missedFrame_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection frameConnection_;
    bool frameRequested_ = false;
    std::map<WaiterId, Waiter> waiters_;
    WaiterId next_ = 1;
    quint64 frames_ = 0;
};

}  // namespace jardin
