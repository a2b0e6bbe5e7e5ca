#include "FrameClock.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <vector>

namespace jardin {

FrameClock::FrameClock(bool manual, QObject* parent) : QObject(parent), manual_(manual) {
    int interval = 16;
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const qreal rate = screen->refreshRate();
        if (rate > 1)
            interval = std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
    }
    timer_.setInterval(interval);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameClock::tick);
}

FrameClock::WaiterId FrameClock::wait(Phase phase, std::function<void()> callback) {
    WaiterId id = next_++;
    waiters_.emplace(id, Waiter{phase, std::move(callback)});
    updateTimer();
    return id;
}

void FrameClock::cancel(WaiterId id) {
    waiters_.erase(id);
    updateTimer();
}

void FrameClock::tick() {
    ++frames_;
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
            waiters_.erase(it);
            callback();
        }
    }
    updateTimer();
}

void FrameClock::updateTimer() {
    if (manual_)
        return;
    if (waiters_.empty())
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

}  // namespace jardin
