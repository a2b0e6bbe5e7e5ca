#pragma once

#include <QObject>

#include "Awaitables.h"

namespace jardin {

// Whether the application is in the foreground. The app follows Qt's application state
// (followApplication, called once from main); tests and benchmarks drive it with setActive.
// What polls or downloads ahead of need pauses while it is inactive.
class ApplicationState : public QObject {
    Q_OBJECT
  public:
    static ApplicationState& instance();

    bool isActive() const { return active_; }
    void setActive(bool active);
    // From now on the state is Qt's: active only while Qt::ApplicationActive.
    void followApplication();

  signals:
    void activeChanged(bool active);

  private:
    ApplicationState() = default;
    bool active_ = true;
    QMetaObject::Connection following_;
};

// Returns at once while the application is active; otherwise waits until it is again.
Suspend<Nothing> untilApplicationActive();

}  // namespace jardin
