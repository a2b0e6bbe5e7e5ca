#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace jardin::server {

// The server's task queue: one task per accepted connection, each run on a worker thread. A
// worker is started whenever a task arrives and none is idle, up to `maxWorkers`, so that clients
// who hold a worker while they send or read slowly do not leave the others waiting in the queue.
// A waiting worker costs little (its stack is reserved, not used); one idle for `idleLifetime`
// ends.
class WorkerPool : public httplib::TaskQueue {
  public:
    explicit WorkerPool(std::size_t maxWorkers,
                        std::chrono::milliseconds idleLifetime = std::chrono::seconds(30));
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(std::function<void()> task) override;
    // Runs the tasks still queued, then joins every worker.
    void shutdown() override;

    std::size_t workers() const;

  private:
    using Worker = std::list<std::thread>::iterator;
    void work(Worker self);
    void joinFinished();

    const std::size_t maxWorkers_;
    const std::chrono::milliseconds idleLifetime_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::list<std::thread> workers_;
    std::vector<std::thread> finished_;  // workers that ended while idle, to be joined
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace jardin::server
