#include "WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace jardin::server {

WorkerPool::WorkerPool(std::size_t maxWorkers, std::chrono::milliseconds idleLifetime)
    : maxWorkers_(std::max<std::size_t>(maxWorkers, 1)), idleLifetime_(idleLifetime) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> task) {
    joinFinished();
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ >= tasks_.size() || workers_.size() >= maxWorkers_) {
        lock.unlock();
        wake_.notify_one();
        return;
    }
    // The new worker takes the lock before it looks at its place in the list.
    const Worker place = workers_.emplace(workers_.end());
    try {
        *place = std::thread([this, place] { work(place); });
    } catch (const std::system_error&) {
        // No thread to be had now: the task waits for a worker that is already running.
        workers_.erase(place);
    }
}

void WorkerPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Once stopping, workers leave the list alone.
    for (auto& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    workers_.clear();
    joinFinished();
}

std::size_t WorkerPool::workers() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void WorkerPool::joinFinished() {
    std::vector<std::thread> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (auto& worker : finished) {
        worker.join();
    }
}

void WorkerPool::work(Worker self) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool woken =
            wake_.wait_for(lock, idleLifetime_, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (!woken && !stopping_) {
            finished_.push_back(std::move(*self));
            workers_.erase(self);
            return;
        }
        if (tasks_.empty()) {
            return;
        }
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace jardin::server
