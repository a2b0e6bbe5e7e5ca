#include "services/DateParser.h"

#include <QLocale>
#include <QRegularExpression>

namespace jardin {

namespace {

QDateTime validWallClock(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return {};
    return DateParser::wallClock(date, time);
}

std::optional<QDateTime> parseIso(const QString& text) {
    static const QRegularExpression iso(
        QStringLiteral(
            R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?)"
            R"(\s*(?:Z|[+-]\d{2}(?::?\d{2})?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int ms = 0;
    if (m.hasCaptured(7))
        ms = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time = m.hasCaptured(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                                                m.hasCaptured(6) ? m.captured(6).toInt() : 0, ms)
                                        : QTime(0, 0);
    const QDateTime value = validWallClock(date, time);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// day/month/year (the culture of the interface is Spanish), with an optional time.
std::optional<QDateTime> parseDayFirst(const QString& text) {
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})(?:,?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const auto m = dmy.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time = m.hasCaptured(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                                                m.hasCaptured(6) ? m.captured(6).toInt() : 0)
                                        : QTime(0, 0);
    const QDateTime value = validWallClock(date, time);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

std::optional<QDateTime> parseCulture(const QString& text) {
    const QLocale locale;
    for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dateTime = locale.toDateTime(text, format);
        if (dateTime.isValid())
            return DateParser::wallClock(dateTime.date(), dateTime.time());
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return DateParser::wallClock(date, QTime(0, 0));
    }
    QString rfcText = text;
    static const QRegularExpression zoneName(QStringLiteral(R"(\s+(GMT|UTC|UT|Z)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    rfcText.replace(zoneName, QStringLiteral(" +0000"));
    const QDateTime rfc = QDateTime::fromString(rfcText, Qt::RFC2822Date);
    if (rfc.isValid())
        return DateParser::wallClock(rfc.date(), rfc.time());
    return std::nullopt;
}

}  // namespace

std::optional<QDateTime> DateParser::parse(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (auto value = parseIso(text))
        return value;
    if (auto value = parseDayFirst(text))
        return value;
    return parseCulture(text);
}

QDateTime DateParser::parseOrMinimum(const QString& text) {
    return parse(text).value_or(minimum());
}

QDateTime DateParser::minimum() {
    return wallClock(QDate(1, 1, 1));
}

QDateTime DateParser::wallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace jardin
