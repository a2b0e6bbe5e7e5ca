/*
 * Converts between a local date and time and a tick count by splitting it into whole days and the
 * time within the day.
 */
#include "Ticks.h"

namespace jardin {

namespace {
constexpr qint64 kTicksPerMs = 10'000;
constexpr qint64 kTicksPerDay = 864'000'000'000;
const qint64 kEpochJulianDay = QDate(1, 1, 1).toJulianDay();
}  // namespace

qint64 Ticks::fromLocal(const QDateTime& local) {
    const qint64 days = local.date().toJulianDay() - kEpochJulianDay;
    return days * kTicksPerDay + qint64(local.time().msecsSinceStartOfDay()) * kTicksPerMs;
}

// 864'000'010'000 ticks split into 1 day and 10'000 ticks, giving 2 January of year 1 at
// 00:00:00.001; a remainder below one millisecond is dropped.
QDateTime Ticks::toLocal(qint64 ticks) {
    const qint64 days = ticks / kTicksPerDay;
    const qint64 rest = ticks % kTicksPerDay;
    return QDateTime(QDate::fromJulianDay(kEpochJulianDay + days),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest / kTicksPerMs)));
}

}  // namespace jardin
