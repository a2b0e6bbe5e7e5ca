/*
 * Runs one coroutine that advances the angle every frame, wrapping at 360; stopping earlier
 * routines first keeps two from adding up.
 */
#include "LoadingIcon.h"

#include <cmath>

#include "runtime/Awaitables.h"

namespace jardin {

void LoadingIcon::onEnable() {
    routines.stopAll();
    routines.start(spin());
}

void LoadingIcon::onDisable() {
    routines.stopAll();
}

Routine LoadingIcon::spin() {
    while (isEnabled()) {
        co_await endOfFrame();
        angle_ = std::fmod(angle_ + kDegreesPerFrame, 360.0);
        emit angleChanged();
    }
}

}  // namespace jardin
