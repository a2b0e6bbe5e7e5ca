#include "Routine.h"

#include <QLoggingCategory>
#include <algorithm>

#include "Log.h"

namespace jardin {

namespace {
thread_local std::weak_ptr<RoutineCore> tCurrent;

void destroyFrame(RoutineCore& core) {
    if (core.root) {
        // Cleared first: the frame's promise holds a reference to the core, so destroying the
        // frame can run ~RoutineCore(), which comes back here.
        auto root = std::exchange(core.root, {});
        root.destroy();
    }
}
}  // namespace

RoutineCore::~RoutineCore() {
    destroyFrame(*this);
}

RoutineRef currentRoutine() {
    return tCurrent;
}

bool currentRoutineCancelled() {
    auto core = tCurrent.lock();
    return core && core->cancelled;
}

Routine Routine::promise_type::get_return_object() {
    core->root = std::coroutine_handle<promise_type>::from_promise(*this);
    return Routine(core);
}

void Routine::promise_type::unhandled_exception() {
    core->done = true;
    try {
        // Rethrown only to learn its type; the error does not reach whoever resumed the routine.
        throw;
    } catch (const std::exception& e) {
        qCWarning(lcRuntime) << "Routine ended by error:" << e.what();
    } catch (...) {
        qCWarning(lcRuntime) << "Routine ended by an unknown error";
    }
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (core_ && !core_->owner)
        destroyFrame(*core_);
}

void resumeRoutine(const RoutineRef& ref, std::coroutine_handle<> handle) {
    auto core = ref.lock();
    if (!core || core->cancelled || core->done || !core->root)
        return;

    // Routines nest: when A starts B, B is current until it suspends, then A is again.
    auto previous = std::exchange(tCurrent, ref);
    core->running = true;
    handle.resume();
    core->running = false;
    tCurrent = previous;

    if (core->cancelled || core->done) {
        destroyFrame(*core);
        if (core->owner)
            core->owner->finished(core.get());
    }
}

RoutineRef Routines::start(Routine routine) {
    auto core = std::move(routine.core_);
    if (!core || !core->root)
        return {};
    // Set before the first run, so a routine that finishes or stops itself at once is still found
    // and removed.
    core->owner = this;
    cores_.push_back(core);
    RoutineRef ref = core;
    resumeRoutine(ref, core->root);
    return ref;
}

void Routines::finished(RoutineCore* core) {
    auto it = std::find_if(cores_.begin(), cores_.end(),
                           [core](const auto& c) { return c.get() == core; });
    if (it == cores_.end())
        return;
    auto keep = *it;  // may be the last reference; release after erase
    keep->owner = nullptr;
    cores_.erase(it);
}

void Routines::stop(const RoutineRef& ref) {
    auto core = ref.lock();
    if (!core || core->owner != this)
        return;
    core->cancelled = true;
    if (core->running) {
        // Destroyed by resumeRoutine as soon as it suspends.
        return;
    }
    destroyFrame(*core);
    finished(core.get());
}

void Routines::stopAll() {
    // Destroying a frame runs the destructors of its locals, which may call back into this set, so
    // the loop works on a moved-out list.
    auto cores = std::move(cores_);
    cores_.clear();
    for (auto& core : cores) {
        core->cancelled = true;
        if (core->running) {
            // Destroyed when it next suspends; still ours until then.
            cores_.push_back(core);
            continue;
        }
        core->owner = nullptr;
        destroyFrame(*core);
    }
}

Routines::~Routines() {
    stopAll();
    // A routine still running here destroys itself when it next suspends.
    for (auto& core : cores_)
        core->owner = nullptr;
}

bool Routines::anyActive() const {
    return std::any_of(cores_.begin(), cores_.end(), [](const auto& c) { return !c->cancelled; });
}

bool Routines::isRunning(const RoutineRef& ref) const {
    auto core = ref.lock();
    return core && core->owner == this && !core->cancelled && !core->done;
}

}  // namespace jardin
