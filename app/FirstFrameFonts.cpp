/*
 * Carries a list of font descriptions from one start to the next through the settings: remember()
 * walks the window's visible items and stores the fonts it finds, and prepare() lays out a sample
 * in each of them on the next start.
 */
#include "app/FirstFrameFonts.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTextLayout>

#include "runtime/Platform.h"

namespace jardin::FirstFrameFonts {

namespace {

const QString kSettingsKey = QStringLiteral("firstFrameFonts");

// Adds each font once, in the order met; a hidden item is skipped together with its children.
void collect(QQuickItem* item, QStringList& fonts) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText") || child->inherits("QQuickTextInput")) {
            const QString font = child->property("font").value<QFont>().toString();
            if (!fonts.contains(font))
                fonts << font;
        }
        collect(child, fonts);
    }
}

}  // namespace

void prepare() {
    const QStringList fonts = Platform::instance().settings().value(kSettingsKey).toStringList();
    for (const QString& description : fonts) {
        QFont font;
        // A stored entry that does not parse is skipped, and the others are still prepared.
        if (!font.fromString(description))
            continue;
        // A short sample: matching the font and reading its tables is the cost, not the glyphs.
        QTextLayout layout(QStringLiteral("Jardín"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }
}

void remember(QQuickWindow* window) {
    QStringList fonts;
    collect(window->contentItem(), fonts);
    auto& settings = Platform::instance().settings();
    // Written only when the list differs, order included, so an unchanged start leaves the
    // settings alone.
    if (settings.value(kSettingsKey).toStringList() != fonts)
        settings.setValue(kSettingsKey, fonts);
}

}  // namespace jardin::FirstFrameFonts
