#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <utility>

#include "runtime/Component.h"

namespace jardin {

// Fits its rectangle to the device's safe area once, on its first frame. The anchors are
// fractions of the screen, top-left origin: the view places the rectangle from `minAnchor` to
// `maxAnchor` of its parent.
class SafeArea : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF safeArea READ safeArea NOTIFY anchorsChanged)
    Q_PROPERTY(QPointF minAnchor READ minAnchor NOTIFY anchorsChanged)
    Q_PROPERTY(QPointF maxAnchor READ maxAnchor NOTIFY anchorsChanged)
  public:
    struct DeviceArea {
        QRectF safeArea;
        QSizeF screen;
    };
    using DeviceAreaSource = std::function<DeviceArea()>;

    explicit SafeArea(QObject* parent = nullptr) : Component(parent) {}

    QRectF safeArea() const { return safeArea_; }
    QPointF minAnchor() const { return minAnchor_; }
    QPointF maxAnchor() const { return maxAnchor_; }

    static std::pair<QPointF, QPointF> anchorsFor(const QRectF& safeArea, const QSizeF& screen);
    // Where the device's safe area comes from; by default the primary screen's available area.
    static void setDeviceAreaSource(DeviceAreaSource source);

  signals:
    void anchorsChanged();

  protected:
    void start() override;

  private:
    static DeviceArea primaryScreenArea();
    static inline DeviceAreaSource source_;
    QRectF safeArea_;
    QPointF minAnchor_{0, 0};
    QPointF maxAnchor_{1, 1};
};

}  // namespace jardin
