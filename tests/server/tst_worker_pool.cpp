// The server's pool of workers on its own: it starts a worker for each task that finds none idle,
// up to its most, runs what is queued before it shuts down, and ends workers left idle.

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "WorkerPool.h"

using jardin::server::WorkerPool;
using namespace std::chrono_literals;

namespace {

// Tasks that each wait until `expected` of them run at once; false for one that waited in vain.
class Meeting {
  public:
    explicit Meeting(int expected) : expected_(expected) {}

    bool attend() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        met_.notify_all();
        return met_.wait_for(lock, 5s, [this] { return arrived_ >= expected_; });
    }

  private:
    const int expected_;
    std::mutex mutex_;
    std::condition_variable met_;
    int arrived_ = 0;
};

void meetIn(WorkerPool& pool, int count, std::atomic<int>& met) {
    auto meeting = std::make_shared<Meeting>(count);
    for (int i = 0; i < count; ++i) {
        pool.enqueue([meeting, &met] { met += meeting->attend() ? 1 : 0; });
    }
}

}  // namespace

class TestWorkerPool : public QObject {
    Q_OBJECT

  private slots:
    void tasksRunTogetherUpToTheMost();
    void queuedTasksRunBeforeShutdown();
    void idleWorkersEnd();
};

void TestWorkerPool::tasksRunTogetherUpToTheMost() {
    WorkerPool pool(16);
    std::atomic<int> met = 0;
    meetIn(pool, 16, met);
    QTRY_COMPARE_WITH_TIMEOUT(met.load(), 16, 6000);
    QCOMPARE(pool.workers(), std::size_t{16});
}

void TestWorkerPool::queuedTasksRunBeforeShutdown() {
    WorkerPool pool(1);
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::vector<int> order;
    pool.enqueue([&] {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
        order.push_back(0);
    });
    for (int i = 1; i <= 3; ++i) {
        pool.enqueue([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    }
    QCOMPARE(pool.workers(), std::size_t{1});
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    pool.shutdown();
    QCOMPARE(order, (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(pool.workers(), std::size_t{0});
}

void TestWorkerPool::idleWorkersEnd() {
    WorkerPool pool(8, 50ms);
    std::atomic<int> met = 0;
    meetIn(pool, 4, met);
    QTRY_COMPARE_WITH_TIMEOUT(met.load(), 4, 6000);
    QTRY_COMPARE_WITH_TIMEOUT(pool.workers(), std::size_t{0}, 3000);
    // A task that comes later has a worker of its own again.
    meetIn(pool, 2, met);
    QTRY_COMPARE_WITH_TIMEOUT(met.load(), 6, 6000);
}

QTEST_GUILESS_MAIN(TestWorkerPool)
#include "tst_worker_pool.moc"
