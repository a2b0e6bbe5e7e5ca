#pragma once

#include <QString>

namespace jardin::test {

// Texts far longer than any person writes, as a hostile backend may store them.

// Spanish words and spaces, without line breaks, up to `length` characters.
inline QString longWords(qsizetype length) {
    static const QString sentence = QStringLiteral("Hoy los niños jugaron en el patio del jardín ");
    QString text;
    text.reserve(length);
    while (text.size() + sentence.size() <= length)
        text += sentence;
    text += sentence.left(length - text.size());
    return text;
}

// One word of `length` characters: no space nor line break anywhere.
inline QString longUnbroken(qsizetype length) {
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += letters.left(length - text.size());
    return text;
}

}  // namespace jardin::test
