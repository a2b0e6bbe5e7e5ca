#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace jardin::server {

// The server's task queue: one task per accepted connection, each run on a worker thread. A
// worker is started whenever a task arrives and none is idle, up to `maxWorkers`, so that clients
// who hold a worker while they send or read slowly do not leave the others waiting in the queue.
// A waiting worker costs little (its stack is reserved, not used), so the pool keeps what it
// started until it shuts down.
class WorkerPool : public httplib::TaskQueue {
  public:
    explicit WorkerPool(std::size_t maxWorkers);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(std::function<void()> task) override;
    // Runs the tasks still queued, then joins every worker.
    void shutdown() override;

  private:
    void work();

    const std::size_t maxWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace jardin::server
