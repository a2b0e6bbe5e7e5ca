#include "Awaitables.h"

#include <QPointer>
#include <cmath>

#include "FrameClock.h"
#include "Platform.h"

namespace jardin {

namespace {
Suspend<Nothing> framePhase(FrameClock::Phase phase) {
    return Suspend<Nothing>([phase](Suspend<Nothing>::Done done) -> std::function<void()> {
        auto& frames = Platform::instance().frameClock();
        auto id = frames.wait(phase, [done] { done({}); });
        // The clock may have ended first (a platform replaced while the routine waited).
        return [frames = QPointer<FrameClock>(&frames), id] {
            if (frames)
                frames->cancel(id);
        };
    });
}

// One pending until(). The canceller owns this state and the frame callback holds it only weakly,
// so dropping the canceller ends the polling.
struct UntilState {
    std::function<bool()> predicate;
    Suspend<Nothing>::Done done;
    FrameClock::WaiterId waiter = 0;

    static void schedule(const std::shared_ptr<UntilState>& self) {
        auto& frames = Platform::instance().frameClock();
        self->waiter = frames.wait(FrameClock::Phase::Frame, [weak = std::weak_ptr(self)] {
            auto state = weak.lock();
            if (!state)
                return;
            // This waiter has fired; clearing its id first keeps the canceller from cancelling a
            // spent one.
            state->waiter = 0;
            if (state->predicate()) {
                auto done = state->done;
                done({});
            } else {
                schedule(state);
            }
        });
    }
};
}  // namespace

Suspend<Nothing> nextFrame() {
    return framePhase(FrameClock::Phase::Frame);
}

Suspend<Nothing> endOfFrame() {
    return framePhase(FrameClock::Phase::EndOfFrame);
}

Suspend<Nothing> seconds(double s) {
    return Suspend<Nothing>([s](Suspend<Nothing>::Done done) -> std::function<void()> {
        auto& clock = Platform::instance().clock();
        // Rounded to whole milliseconds: 0.25 s gives 250, while 0.0004 s gives 0.
        auto id =
            clock.startTimer(static_cast<qint64>(std::llround(s * 1000.0)), [done] { done({}); });
        return [&clock, id] { clock.cancelTimer(id); };
    });
}

Suspend<Nothing> until(std::function<bool()> predicate) {
    return Suspend<Nothing>(
        [predicate = std::move(predicate)](Suspend<Nothing>::Done done) -> std::function<void()> {
            if (predicate()) {
                done({});
                return {};
            }
            auto state = std::make_shared<UntilState>();
            state->predicate = predicate;
            state->done = done;
            UntilState::schedule(state);
            return [state, frames = QPointer<FrameClock>(&Platform::instance().frameClock())] {
                if (state->waiter && frames)
                    frames->cancel(state->waiter);
            };
        });
}

}  // namespace jardin
