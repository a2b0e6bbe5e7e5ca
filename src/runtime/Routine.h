#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace jardin {

class Routines;

// Shared bookkeeping of one top-level routine. Awaitables keep a weak reference to it so that a
// wake-up arriving after the routine was stopped is simply dropped.
struct RoutineCore {
    std::coroutine_handle<> root;
    Routines* owner = nullptr;
    bool running = false;
    bool cancelled = false;
    bool done = false;
    ~RoutineCore();
};

using RoutineRef = std::weak_ptr<RoutineCore>;

// Resumes a suspended coroutine of the routine `core`. Every resumption goes through here, so the
// routine being run is known to the awaitables, and a routine stopped or finished while running is
// destroyed as soon as it suspends.
void resumeRoutine(const RoutineRef& core, std::coroutine_handle<> handle);

// The routine whose code is running right now (empty outside of routines).
RoutineRef currentRoutine();
bool currentRoutineCancelled();

// A top-level asynchronous task. Created suspended; `Routines::start` runs it up to its first wait.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        std::shared_ptr<RoutineCore> core = std::make_shared<RoutineCore>();

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            core->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : core_(std::move(other.core_)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();

  private:
    explicit Routine(std::shared_ptr<RoutineCore> core) : core_(std::move(core)) {}
    friend class Routines;
    std::shared_ptr<RoutineCore> core_;
};

// The set of routines owned by one component. Stopping destroys each suspended coroutine frame:
// nothing after its current wait runs, and whatever it was waiting for is released.
class Routines {
  public:
    Routines() = default;
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines();

    // Runs the routine at once up to its first wait. Returns a handle that can stop just this one.
    RoutineRef start(Routine routine);
    void stop(const RoutineRef& routine);
    void stopAll();
    int count() const { return static_cast<int>(cores_.size()); }
    // Some routine has not been stopped (one still running when stopped ends at its next wait).
    bool anyActive() const;
    bool isRunning(const RoutineRef& routine) const;

  private:
    friend void resumeRoutine(const RoutineRef&, std::coroutine_handle<>);
    void finished(RoutineCore* core);
    std::vector<std::shared_ptr<RoutineCore>> cores_;
};

namespace detail {
// What every Task promise shares: the awaiting coroutine is resumed when the task finishes, and
// an error is carried to it.
struct TaskPromiseBase {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            if (auto c = h.promise().continuation)
                return c;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() {}
    void take() {
        if (error)
            std::rethrow_exception(error);
    }
};
}  // namespace detail

// A sub-step that produces a value; awaited with `co_await task`. Lazy: it starts when awaited,
// and it is destroyed with the frame of whoever awaits it.
template <typename T>
class [[nodiscard]] Task {
  public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&&) = delete;
    ~Task() {
        if (handle_)
            handle_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() { return handle_.promise().take(); }

  private:
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace jardin
