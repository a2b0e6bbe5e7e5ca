#pragma once

#include "runtime/Component.h"

namespace jardin {

// Turns its object clockwise by 0.3 degrees at the end of every frame while the object is shown.
class LoadingIcon : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // Clockwise, in degrees, as Qt Quick's `rotation` counts.
    Q_PROPERTY(qreal angle READ angle NOTIFY angleChanged)
  public:
    explicit LoadingIcon(QObject* parent = nullptr) : Component(parent) {}

    static constexpr qreal kDegreesPerFrame = 0.3;

    qreal angle() const { return angle_; }

  signals:
    void angleChanged();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    Routine spin();
    qreal angle_ = 0;
};

}  // namespace jardin
