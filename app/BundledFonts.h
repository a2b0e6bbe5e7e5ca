#pragma once

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

namespace jardin {

// The fonts of the app's resources (see cmake/JardinFonts.cmake); shared with the start-up
// baselines so that they load the same fonts the same way.
namespace BundledFonts {

// The family the bundled icon font is registered under. The font calls itself "Material Icons",
// as does the system's copy on a desktop (a WOFF2 on Debian), which font matching may prefer; under
// a name of its own the bundled TrueType file is the one used.
inline constexpr auto kIconFamily = "JardinIconFont";

// Adds a font of the resources; false when it is missing or not a font.
inline bool add(const QString& file) {
    return QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file) >= 0;
}

inline bool addIcons() {
    QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray font = file.readAll();
    // The family is stored in UTF-16BE in the name table; the new name has the same length.
    const QString from = QStringLiteral("Material Icons");
    const QString to = QString::fromLatin1(kIconFamily);
    static_assert(sizeof("Material Icons") == sizeof("JardinIconFont"));
    const auto utf16be = [](const QString& text) {
        QByteArray bytes;
        for (const QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return bytes;
    };
    font.replace(utf16be(from), utf16be(to));
    return QFontDatabase::addApplicationFontFromData(font) >= 0;
}

// What the first frame needs: Roboto Regular as the application font, and the icons.
inline bool addFirstFrameFonts() {
    const bool text = add(QStringLiteral("Roboto-Regular.ttf"));
    const bool icons = addIcons();
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    return text && icons;
}

// The other weights.
inline bool addOtherFonts() {
    const bool medium = add(QStringLiteral("Roboto-Medium.ttf"));
    const bool bold = add(QStringLiteral("Roboto-Bold.ttf"));
    return medium && bold;
}

}  // namespace BundledFonts

}  // namespace jardin
