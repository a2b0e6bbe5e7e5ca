/*
 * Implements one-shot timers twice: RealClock gives each one a QTimer, while ManualClock keeps
 * deadlines in a map that advance() works through. In both, a timer leaves the map before its
 * callback runs, so the callback may start or cancel timers freely.
 */
#include "Clock.h"

#include <QTimer>

namespace jardin {

Clock::TimerId RealClock::startTimer(qint64 milliseconds, std::function<void()> callback) {
    TimerId id = next_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Waits are timed exactly: a coarse timer may end one of seconds up to 5 % early.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, this, [this, id, cb = std::move(callback)] {
        auto it = timers_.find(id);
        if (it == timers_.end())
            return;
        // Deleted later because the timer is still emitting the signal that runs this lambda.
        it->second->deleteLater();
        timers_.erase(it);
        cb();
    });
    timers_.emplace(id, timer);
    timer->start(static_cast<int>(std::max<qint64>(0, milliseconds)));
    return id;
}

void RealClock::cancelTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    delete it->second;
    timers_.erase(it);
}

Clock::TimerId ManualClock::startTimer(qint64 milliseconds, std::function<void()> callback) {
    TimerId id = next_++;
    timers_.emplace(id,
                    Timer{now_.addMSecs(std::max<qint64>(0, milliseconds)), std::move(callback)});
    return id;
}

void ManualClock::cancelTimer(TimerId id) {
    timers_.erase(id);
}

void ManualClock::advance(qint64 milliseconds) {
    const QDateTime target = now_.addMSecs(milliseconds);
    for (;;) {
        // Searched afresh after each callback, since that may have added or cancelled timers. With
        // timers at 30 and 50 ms, advance(100) stops at 30, then 50, then ends at 100. Equal
        // deadlines fire in the order they were started, as the map is sorted by id.
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.deadline <= target &&
                (due == timers_.end() || it->second.deadline < due->second.deadline))
                due = it;
        }
        if (due == timers_.end())
            break;
        now_ = due->second.deadline;
        auto callback = std::move(due->second.callback);
        timers_.erase(due);
        callback();
    }
    now_ = target;
}

}  // namespace jardin
