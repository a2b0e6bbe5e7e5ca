#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

// Titles a messages area with the course of the signed-in parent's first child ("Mensajes Sala
// Amarilla"), asked for each time it is switched on.
class ParentFullInfo : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* texto MEMBER texto_ NOTIFY bindingsChanged)
  public:
    explicit ParentFullInfo(QObject* parent = nullptr) : Component(parent) {}

  signals:
    void bindingsChanged();

  protected:
    void onEnable() override;

  private:
    Routine GetFullInfo();

    QPointer<TextLabel> texto_;
};

}  // namespace jardin
