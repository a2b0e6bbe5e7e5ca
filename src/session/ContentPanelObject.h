#pragma once

#include <QJSValue>

#include "PanelObject.h"

namespace jardin {

// A panel that runs view-layer actions after every change of its visibility.
class ContentPanelObject : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    // A function or an array of functions; anything else is ignored.
    Q_PROPERTY(QJSValue events READ events WRITE setEvents NOTIFY eventsChanged)
  public:
    explicit ContentPanelObject(QObject* parent = nullptr) : PanelObject(parent) {}

    QJSValue events() const { return events_; }
    void setEvents(const QJSValue& events);

    void SetPanelStatus(bool status) override;

  signals:
    void eventsChanged();

  private:
    void runEvents();
    QJSValue events_;
};

}  // namespace jardin
