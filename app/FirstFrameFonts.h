#pragma once

class QQuickWindow;

namespace jardin {

// The fonts the texts of the first frame are laid out in, remembered from the last start. Making
// a font's engine (matching it, reading its shaping tables) is most of what laying out a text
// costs; the main thread makes the remembered fonts' engines while the engine's thread still reads
// the QML, so the first frame's texts find them made. Only the fonts are kept, never the texts.
namespace FirstFrameFonts {

// Makes the engines of the remembered fonts (none on the very first start).
void prepare();
// Remembers the fonts of the texts `window` shows now.
void remember(QQuickWindow* window);

}  // namespace FirstFrameFonts

}  // namespace jardin
