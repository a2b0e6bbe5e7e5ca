#pragma once

#include <QPointF>

#include "runtime/Component.h"

namespace jardin {

// Lets the user drag the on-screen keyboard: the keyboard's origin follows the finger.
class KeyboardDragHandler : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // The keyboard's origin in its parent's coordinates; the view places the keyboard there.
    Q_PROPERTY(QPointF position READ position WRITE setPosition NOTIFY positionChanged)
  public:
    explicit KeyboardDragHandler(QObject* parent = nullptr) : Component(parent) {}

    QPointF position() const { return position_; }
    void setPosition(const QPointF& position);

    // One drag event, with the pointer already mapped into the keyboard parent's coordinates.
    Q_INVOKABLE void OnDrag(const QPointF& pointerInParent);

  signals:
    void positionChanged();

  private:
    QPointF position_;
};

}  // namespace jardin
