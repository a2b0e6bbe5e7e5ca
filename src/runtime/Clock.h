/*
 * Defines the time source behind timed waits, with one implementation on Qt's event loop and one
 * whose time moves only when told. Ids count up from 1, so 0 never names a timer.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>
#include <map>

namespace jardin {

// Local wall time and one-shot timers. The app uses RealClock; tests use ManualClock.
class Clock {
  public:
    using TimerId = quint64;
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual TimerId startTimer(qint64 milliseconds, std::function<void()> callback) = 0;
    // An id that has already fired or is unknown is ignored.
    virtual void cancelTimer(TimerId id) = 0;
    virtual int pendingTimers() const = 0;
};

// Being a QObject, it is the parent of its timers: destroying the clock destroys the pending ones
// without running their callbacks.
class RealClock final : public QObject, public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    TimerId startTimer(qint64 milliseconds, std::function<void()> callback) override;
    void cancelTimer(TimerId id) override;
    int pendingTimers() const override { return static_cast<int>(timers_.size()); }

  private:
    std::map<TimerId, QObject*> timers_;
    TimerId next_ = 1;
};

// Time stands still until advance(); timers fire in deadline order, each seeing its own instant.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 3, 5), QTime(9, 0)))
        : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    TimerId startTimer(qint64 milliseconds, std::function<void()> callback) override;
    void cancelTimer(TimerId id) override;
    int pendingTimers() const override { return static_cast<int>(timers_.size()); }

    // Fires what is due up to and including the target time, also timers started by the callbacks
    // on the way.
    void advance(qint64 milliseconds);
    // Fires nothing: timers keep their deadlines and wait for the next advance().
    void setNow(const QDateTime& now) { now_ = now; }

  private:
    struct Timer {
        QDateTime deadline;
        std::function<void()> callback;
    };
    QDateTime now_;
    std::map<TimerId, Timer> timers_;
    TimerId next_ = 1;
};

}  // namespace jardin
