#pragma once

#include "runtime/Component.h"

namespace jardin {

// The two buttons of the choose-type pop-up: they open a picker of the scene's registered
// attachment area (SystemManagers.mobileAttachFile).
class SelectFileTypeMobile : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit SelectFileTypeMobile(QObject* parent = nullptr) : Component(parent) {}

    Q_INVOKABLE void SelectDocument();
    Q_INVOKABLE void SelectMedia();
};

}  // namespace jardin
