#pragma once

#include <QPointer>

#include "runtime/Component.h"

namespace jardin {

// Rebuilds a layout at once: when its object is switched on and on request.
class ReloadLayout : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::ViewObject* layout READ layout WRITE setLayout NOTIFY layoutChanged)
  public:
    explicit ReloadLayout(QObject* parent = nullptr) : Component(parent) {}

    ViewObject* layout() const { return layout_; }
    void setLayout(ViewObject* layout);

    void RebuildLayout();

  signals:
    void layoutChanged();
    // The view forces the layout bound to `layout` to lay out its children now.
    void rebuildRequested();

  protected:
    void onEnable() override { RebuildLayout(); }

  private:
    QPointer<ViewObject> layout_;
};

}  // namespace jardin
