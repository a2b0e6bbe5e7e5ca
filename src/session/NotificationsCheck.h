#pragma once

#include <QString>

#include "runtime/Component.h"

namespace jardin {

// What the login asks of the scene's notification polling. The notifications module, which builds
// on the session, implements it; the login looks the scene's one up.
class NotificationsCheck : public jardin::Component {
    Q_OBJECT
    QML_ANONYMOUS
  public:
    explicit NotificationsCheck(QObject* parent = nullptr) : Component(parent) {}

    // Replaces the running polling by one that substitutes `value` for "true" in the URL.
    virtual void StartNotificationsCheck(const QString& value) = 0;
    // Ends the polling.
    virtual void StopNotificationsCheck() = 0;
};

}  // namespace jardin
