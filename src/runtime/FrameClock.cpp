/*
 * Runs queued callbacks once per frame and keeps a frame source going only while some are queued.
 * wait(), cancel(), a window change and the end of a tick all lead to schedule(), which picks the
 * source: a requested window frame or the repeating timer. Either one ends in tick(). Nothing is
 * locked, so calls belong on the GUI thread.
 */
#include "FrameClock.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <cmath>
#include <vector>

namespace jardin {

namespace {
constexpr int kMissedFrameMs = 250;
}

FrameClock::FrameClock(bool manual, QObject* parent) : QObject(parent), manual_(manual) {
    int interval = 16;
    if (auto* screen = QGuiApplication::primaryScreen()) {
        // 60 Hz gives lround(16.67) = 17 ms and 144 Hz gives 7 ms; a rate of 1 or less keeps 16.
        const qreal rate = screen->refreshRate();
        if (rate > 1)
            interval = std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
    }
    timer_.setInterval(interval);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameClock::tick);
    missedFrame_.setSingleShot(true);
    missedFrame_.setInterval(kMissedFrameMs);
    missedFrame_.setTimerType(Qt::PreciseTimer);
    connect(&missedFrame_, &QTimer::timeout, this, [this] {
        // Cleared first so that schedule(), at the end of tick(), can ask again or fall back to
        // timer_ if the window is now hidden.
        frameRequested_ = false;
        tick();
    });
}

void FrameClock::setWindow(QQuickWindow* window) {
    if (window_ == window)
        return;
    disconnect(frameConnection_);
    // The pending request belonged to the old window; left set, it would keep schedule() from
    // asking the new one.
    frameRequested_ = false;
    missedFrame_.stop();
    window_ = window;
    // afterAnimating is emitted on the GUI thread by the basic and the threaded render loop alike.
    if (window)
        frameConnection_ = connect(window, &QQuickWindow::afterAnimating, this,
                                   &FrameClock::onWindowFrame, Qt::DirectConnection);
    schedule();
}

FrameClock::WaiterId FrameClock::wait(Phase phase, std::function<void()> callback) {
    WaiterId id = next_++;
    waiters_.emplace(id, Waiter{phase, std::move(callback)});
    schedule();
    return id;
}

void FrameClock::cancel(WaiterId id) {
    waiters_.erase(id);
    schedule();
}

void FrameClock::onWindowFrame() {
    if (manual_ || !frameRequested_)
        return;  // a frame drawn for another reason while nothing waited
    frameRequested_ = false;
    missedFrame_.stop();
    tick();
}

void FrameClock::tick() {
    ++frames_;
    // Ids only grow, so this bound leaves waiters added by a callback for the next tick, even
    // end-of-frame ones added during the first phase.
    const WaiterId last = next_;
    for (Phase phase : {Phase::Frame, Phase::EndOfFrame}) {
        std::vector<WaiterId> due;
        for (auto& [id, waiter] : waiters_)
            if (id < last && waiter.phase == phase)
                due.push_back(id);
        for (WaiterId id : due) {
            auto it = waiters_.find(id);
            if (it == waiters_.end())
                continue;  // cancelled by an earlier waiter
            auto callback = std::move(it->second.callback);
            // Removed before the call, so the callback can itself use wait() and cancel().
            waiters_.erase(it);
            callback();
        }
    }
    schedule();
}

bool FrameClock::drivenByWindow() const {
    return window_ && window_->isExposed();
}

void FrameClock::schedule() {
    if (manual_)
        return;
    if (waiters_.empty()) {
        // A frame already asked for is simply not counted as a tick.
        frameRequested_ = false;
        missedFrame_.stop();
        timer_.stop();
        return;
    }
    if (!drivenByWindow()) {
        frameRequested_ = false;
        missedFrame_.stop();
        if (!timer_.isActive())
            timer_.start();
        return;
    }
    timer_.stop();
    // One request at a time: restarting missedFrame_ for each new waiter would keep pushing its
    // deadline back.
    if (frameRequested_)
        return;
    frameRequested_ = true;
    missedFrame_.start();
    window_->update();
}

}  // namespace jardin
