#include "ForegroundRoutine.h"

#include "ApplicationState.h"
#include "Component.h"

namespace jardin {

ForegroundRoutine::ForegroundRoutine(Component& owner) : owner_(owner) {
    following_ =
        QObject::connect(&ApplicationState::instance(), &ApplicationState::activeChanged, &owner,
                         [this](bool active) { applicationActiveChanged(active); });
}

ForegroundRoutine::~ForegroundRoutine() {
    QObject::disconnect(following_);
}

void ForegroundRoutine::start(Make make) {
    stop();
    make_ = std::move(make);
    paused_ = !ApplicationState::instance().isActive();
    if (!paused_)
        run();
}

void ForegroundRoutine::stop() {
    owner_.routines.stop(running_);
    running_ = {};
    make_ = {};
    paused_ = false;
}

bool ForegroundRoutine::isStarted() const {
    return paused_ || owner_.routines.isRunning(running_);
}

void ForegroundRoutine::applicationActiveChanged(bool active) {
    if (!active && owner_.routines.isRunning(running_)) {
        owner_.routines.stop(running_);
        running_ = {};
        paused_ = true;
    } else if (active && paused_) {
        paused_ = false;
        if (owner_.isRetired())
            make_ = {};
        else
            run();
    }
}

void ForegroundRoutine::run() {
    running_ = owner_.routines.start(make_());
}

}  // namespace jardin
