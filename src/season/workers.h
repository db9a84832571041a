#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pinrolla {

// Runs work(0) … work(count − 1) on as many threads as the machine has cores, in no set
// order. The calling thread waits, calling `waiting(done)` at least every `interval`
// and after items are done; when it returns false no further item is started. Returns
// the number of items done: items are started in order and every one started is done.
inline int runOnWorkers(int count, const std::function<void(int)> &work,
                        const std::function<bool(int done)> &waiting = {},
                        std::chrono::milliseconds interval = std::chrono::milliseconds(50))
{
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int running = 0;
    const auto worker = [&] {
        for (;;) {
            const int item = stop ? count : next++;
            if (item >= count)
                break;
            work(item);
            std::lock_guard lock(mutex);
            ++done;
            changed.notify_all();
        }
        std::lock_guard lock(mutex);
        --running;
        changed.notify_all();
    };

    const int threads = std::clamp(QThread::idealThreadCount(), 1, std::max(1, count));
    std::vector<std::thread> pool;
    running = threads;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            changed.wait_for(lock, interval);
            if (waiting && !stop && running > 0) {
                const int reported = done;
                lock.unlock();
                const bool goOn = waiting(reported);
                lock.lock();
                if (!goOn)
                    stop = true;
            }
        }
    }
    for (std::thread &thread : pool)
        thread.join();
    // Every item started was finished.
    return done;
}

} // namespace pinrolla
