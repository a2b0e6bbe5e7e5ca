#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

#include "Routine.h"

namespace jardin {

// Suspends the running routine until `start` reports a result through the callback it is given.
// `start` returns a canceller, run when the waiting routine is stopped first. A result reported
// after the routine was stopped is dropped.
template <typename T>
class Suspend {
  public:
    using Done = std::function<void(T)>;
    using Starter = std::function<std::function<void()>(Done)>;

    explicit Suspend(Starter starter) : starter_(std::move(starter)) {}
    Suspend(Suspend&&) = default;
    ~Suspend() {
        if (alive_)
            *alive_ = false;
        if (cancel_)
            cancel_();
    }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        alive_ = std::make_shared<bool>(true);
        starting_ = true;
        auto ref = currentRoutine();
        auto alive = alive_;
        cancel_ = starter_([this, ref, handle, alive](T value) {
            if (!*alive || result_)
                return;
            result_.emplace(std::move(value));
            cancel_ = nullptr;
            if (!starting_)
                resumeRoutine(ref, handle);
        });
        starting_ = false;
        if (result_)
            cancel_ = nullptr;
        return !result_;  // answered at once: go on without suspending
    }
    T await_resume() { return std::move(*result_); }

  private:
    Starter starter_;
    std::function<void()> cancel_;
    std::shared_ptr<bool> alive_;
    std::optional<T> result_;
    bool starting_ = false;
};

struct Nothing {};

// Waits for the next frame.
Suspend<Nothing> nextFrame();
// Waits for the end of the current frame (after every frame waiter of it ran).
Suspend<Nothing> endOfFrame();
// Waits this many seconds of the platform clock.
Suspend<Nothing> seconds(double seconds);
// Waits until the predicate holds; checked now and then once per frame.
Suspend<Nothing> until(std::function<bool()> predicate);

}  // namespace jardin
