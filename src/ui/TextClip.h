#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace jardin {

// How much of a text is laid out at once: at most `characters` UTF-16 units and `lines` lines.
struct TextLimits {
    qsizetype characters;
    int lines;
};

// Where texts from the backend or a person are cut for showing, so that none costs more than a
// frame to lay out whatever its length. A cut falls at the end of a line, else after a word, else
// between two characters as a reader sees them (never inside a surrogate pair, an emoji sequence
// or before a combining mark).
namespace TextClip {

inline constexpr TextLimits kBody{500, 8};     // a post or a message as first shown
inline constexpr TextLimits kPreview{120, 1};  // a conversation in the list
inline constexpr TextLimits kName{80, 1};      // a person's name
// One piece of a whole text shown expanded: a single line without spaces of this length still
// lays out in a few milliseconds.
inline constexpr TextLimits kPiece{1000, 40};

inline const QString kEllipsis = QStringLiteral("…");

struct Clipped {
    QString text;  // the start, with "…" when something follows
    bool more = false;
};
// The start of `text` within `limits`; a text that fits is returned as it is.
Clipped clip(const QString& text, TextLimits limits);

struct Piece {
    qsizetype start;
    qsizetype length;
};
// The whole text as consecutive pieces within `limits`; the line breaks they were cut at are
// left out.
QList<Piece> pieces(QStringView text, TextLimits limits);

}  // namespace TextClip

}  // namespace jardin
