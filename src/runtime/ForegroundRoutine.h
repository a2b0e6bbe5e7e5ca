#pragma once

#include <QMetaObject>
#include <functional>

#include "Routine.h"

namespace jardin {

class Component;

// A repeating routine of one component that runs only while the application is in the
// foreground (ApplicationState): stopped when the app leaves it and started again from its
// beginning on return, so a routine that begins with its request asks at once. A component whose
// scene has ended is not started again.
class ForegroundRoutine {
  public:
    using Make = std::function<Routine()>;

    explicit ForegroundRoutine(Component& owner);
    ~ForegroundRoutine();
    ForegroundRoutine(const ForegroundRoutine&) = delete;
    ForegroundRoutine& operator=(const ForegroundRoutine&) = delete;

    // Replaces the running one: runs `make()` at once in the foreground, on return otherwise.
    void start(Make make);
    void stop();
    // Started and not stopped since: running, or waiting for the foreground.
    bool isStarted() const;

  private:
    void applicationActiveChanged(bool active);
    void run();

    Component& owner_;
    Make make_;
    RoutineRef running_;
    bool paused_ = false;
    QMetaObject::Connection following_;
};

}  // namespace jardin
