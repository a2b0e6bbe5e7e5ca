#pragma once

#include "runtime/view/ViewObject.h"

namespace jardin {

// A red dot of the staff scene: shown exactly while the latest unread announcement was true.
class RedCircle : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit RedCircle(QObject* parent = nullptr);

    void ShowRedCircle(bool value) { setActive(value); }
};

}  // namespace jardin
