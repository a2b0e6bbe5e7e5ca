/*
 * Reads the device's usable area once at start, from the installed source or else the primary
 * screen, and publishes its corners as fractions.
 */
#include "SafeArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace jardin {

std::pair<QPointF, QPointF> SafeArea::anchorsFor(const QRectF& safeArea, const QSizeF& screen) {
    if (screen.width() <= 0 || screen.height() <= 0)
        return {{0, 0}, {1, 1}};
    // On a 1000 x 2000 screen, an area from y 100, 1800 high and full width, gives (0, 0.05) and
    // (1, 0.95).
    return {{safeArea.x() / screen.width(), safeArea.y() / screen.height()},
            {(safeArea.x() + safeArea.width()) / screen.width(),
             (safeArea.y() + safeArea.height()) / screen.height()}};
}

void SafeArea::setDeviceAreaSource(DeviceAreaSource source) {
    source_ = std::move(source);
}

SafeArea::DeviceArea SafeArea::primaryScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect whole = screen->geometry();
    const QRect available = screen->availableGeometry();
    // Qt reports both rectangles in desktop coordinates; the shift makes the area relative to this
    // screen's corner.
    return {QRectF(available.translated(-whole.topLeft())), QSizeF(whole.size())};
}

void SafeArea::start() {
    const DeviceArea area = source_ ? source_() : primaryScreenArea();
    safeArea_ = area.safeArea;
    std::tie(minAnchor_, maxAnchor_) = anchorsFor(area.safeArea, area.screen);
    emit anchorsChanged();
}

}  // namespace jardin
