#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace jardin {

// An object of the view that can be switched on and off. View elements nest through QObject
// parenthood, which is also their hierarchy for "everything under this object".
class ViewObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  public:
    explicit ViewObject(QObject* parent = nullptr) : QObject(parent) {}

    bool active() const { return active_; }
    void setActive(bool active);
    // True when this object and every ViewObject above it are active.
    bool activeInHierarchy() const;

  signals:
    void activeChanged(bool active);

  private:
    bool active_ = true;
};

}  // namespace jardin
