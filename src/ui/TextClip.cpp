#include "TextClip.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace jardin::TextClip {

namespace {

// How far back a cut looks for a space or a character boundary.
constexpr qsizetype kBoundaryWindow = 256;
constexpr qsizetype kLookAhead = 16;

bool isLineBreak(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isRegionalIndicatorBefore(QStringView text, qsizetype at) {
    if (at < 2 || !text[at - 1].isLowSurrogate() || !text[at - 2].isHighSurrogate())
        return false;
    const char32_t code = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
    return code >= 0x1F1E6 && code <= 0x1F1FF;
}

// The last boundary between two characters as a reader sees them in (from, at], or `at` moved
// off a surrogate pair when a single character is longer than the window.
qsizetype characterBoundary(QStringView text, qsizetype from, qsizetype at) {
    qsizetype windowStart = std::max(from, at - kBoundaryWindow);
    if (windowStart > from && text[windowStart].isLowSurrogate())
        --windowStart;
    // Flags are pairs of regional indicators: the window starts before their run.
    while (windowStart > from && isRegionalIndicatorBefore(text, windowStart))
        windowStart -= 2;
    const qsizetype windowEnd = std::min(text.size(), at + kLookAhead);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data() + windowStart,
                               windowEnd - windowStart);
    finder.setPosition(at - windowStart);
    const qsizetype found = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    const qsizetype boundary = found < 0 ? from : windowStart + found;
    if (boundary > from)
        return boundary;
    if (at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        return at - 1 > from ? at - 1 : at + 1;
    return at;
}

struct Cut {
    qsizetype end;   // the piece is [from, end)
    qsizetype next;  // where the following one starts
};

Cut cutFrom(QStringView text, qsizetype from, TextLimits limits) {
    const qsizetype limitEnd =
        std::min(text.size(), from + std::max<qsizetype>(2, limits.characters));
    int breaks = 0;
    for (qsizetype i = from; i < limitEnd; ++i) {
        if (!isLineBreak(text[i]) || ++breaks < std::max(1, limits.lines))
            continue;
        const qsizetype end = i > from && text[i - 1] == u'\r' ? i - 1 : i;
        return {end, i + 1};
    }
    if (limitEnd == text.size())
        return {limitEnd, limitEnd};
    // Inside a line: after the last space of the piece's second half.
    const qsizetype half = from + (limitEnd - from) / 2;
    for (qsizetype i = limitEnd; i > half && i > limitEnd - kBoundaryWindow; --i)
        if (text[i].isSpace())
            return {i, i + 1};
    const qsizetype boundary = characterBoundary(text, from, limitEnd);
    return {boundary, boundary};
}

bool onlySpacesFrom(const QString& text, qsizetype from) {
    return std::all_of(text.cbegin() + from, text.cend(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

Clipped clip(const QString& text, TextLimits limits) {
    const Cut cut = cutFrom(text, 0, limits);
    if (cut.end == text.size())
        return {text, false};
    QString shown = text.left(cut.end);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    if (onlySpacesFrom(text, cut.next))
        return {shown, false};
    return {shown + kEllipsis, true};
}

QList<Piece> pieces(QStringView text, TextLimits limits) {
    QList<Piece> out;
    for (qsizetype from = 0; from < text.size();) {
        const Cut cut = cutFrom(text, from, limits);
        out.append({from, cut.end - from});
        from = std::max(cut.next, from + 1);
    }
    return out;
}

}  // namespace jardin::TextClip
