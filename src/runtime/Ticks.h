#pragma once

#include <QDateTime>

namespace jardin {

// 100-nanosecond intervals since 00:00 on 1 January of year 1 (proleptic Gregorian), local time,
// no time-zone conversion.
class Ticks {
  public:
    static qint64 fromLocal(const QDateTime& local);
    static QDateTime toLocal(qint64 ticks);
};

}  // namespace jardin
