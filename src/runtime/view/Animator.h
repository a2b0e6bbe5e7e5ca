#pragma once

#include <QVariantMap>

#include "ViewObject.h"

namespace jardin {

// Boolean parameters that the view's states and transitions follow.
class Animator : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged)
  public:
    explicit Animator(QObject* parent = nullptr) : ViewObject(parent) {}

    QVariantMap parameters() const { return parameters_; }
    bool getBool(const QString& name) const { return parameters_.value(name).toBool(); }
    void setBool(const QString& name, bool value) {
        if (parameters_.contains(name) && parameters_.value(name).toBool() == value)
            return;
        parameters_.insert(name, value);
        emit parametersChanged();
    }

  signals:
    void parametersChanged();

  private:
    QVariantMap parameters_;
};

}  // namespace jardin
