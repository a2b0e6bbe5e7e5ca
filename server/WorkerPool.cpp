#include "WorkerPool.h"

#include <algorithm>
#include <system_error>

namespace jardin::server {

WorkerPool::WorkerPool(std::size_t maxWorkers)
    : maxWorkers_(std::max<std::size_t>(maxWorkers, 1)) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ >= tasks_.size() || workers_.size() >= maxWorkers_) {
        lock.unlock();
        wake_.notify_one();
        return;
    }
    try {
        workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had now: the task waits for a worker that is already running.
    }
}

void WorkerPool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (auto& worker : workers) {
        worker.join();
    }
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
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
