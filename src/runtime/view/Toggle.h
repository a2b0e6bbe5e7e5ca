#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "ViewObject.h"

namespace jardin {

class Toggle : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY isOnChanged)
  public:
    explicit Toggle(QObject* parent = nullptr) : ViewObject(parent) {}

    bool isOn() const { return isOn_; }
    void setIsOn(bool value) {
        // Only a real flip signals, so a handler may write the same state back without starting a
        // loop.
        if (isOn_ == value)
            return;
        isOn_ = value;
        emit isOnChanged();
    }

  signals:
    void isOnChanged();

  private:
    bool isOn_{false};
};

}  // namespace jardin
