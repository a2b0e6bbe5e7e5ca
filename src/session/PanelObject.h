#pragma once

#include <QString>

#include "runtime/Component.h"

namespace jardin {

// Sits on a panel's root view object; the navigation shows and hides the panel through it.
class PanelObject : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString panelID READ panelID WRITE setPanelID NOTIFY panelIDChanged)
  public:
    explicit PanelObject(QObject* parent = nullptr) : Component(parent) {}

    QString panelID() const { return panelID_; }
    void setPanelID(const QString& id);

    // Shows (true) or hides (false) the panel's view object. Panels that reload when shown
    // override it and call the base first.
    virtual void SetPanelStatus(bool status);

  signals:
    void panelIDChanged();

  private:
    QString panelID_;
};

}  // namespace jardin
