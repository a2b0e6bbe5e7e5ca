#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace jardin {

// Reads the date-time texts of the backend, as the general date parser of the device's culture
// would: ISO 8601 ("2021-03-04T09:05:00", with or without seconds, fractions, "Z" or an offset;
// a date alone), "yyyy-MM-dd HH:mm[:ss]", the device culture's own short and long formats,
// day/month/year with "/", "-" or "." (and an optional time), and RFC 2822. The clock time is
// taken as written, as a wall-clock reading: no time-zone conversion, an offset or "Z" is ignored.
//
// The values carry no time zone (they are kept as UTC, which has no daylight-saving gaps): a
// local midnight that the device's zone skips (Chile, Paraguay, Cuba on the change day) is still
// a readable date, and its ticks are those of the text.
class DateParser {
  public:
    DateParser() = delete;

    static std::optional<QDateTime> parse(const QString& text);
    // The parsed value, or 1 January of year 1 at 00:00 when the text cannot be read.
    static QDateTime parseOrMinimum(const QString& text);
    static QDateTime minimum();
    // The wall-clock reading `date` `time`, without a time zone, as parse() gives it.
    static QDateTime wallClock(const QDate& date, const QTime& time = QTime(0, 0));
};

}  // namespace jardin
