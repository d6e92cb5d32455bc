#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs one task at a time on several of the machine's cores: the calling thread and helpers
// that wait between tasks. A task comes in parts numbered 0 .. parts - 1, each run once by
// some thread; run() returns when every part is done, so that what the parts wrote is the
// caller's again. Parts must not throw. A pool that gets no helpers runs every part on the
// calling thread.
class WorkerPool {
public:
    // At most `threads` threads in all, the calling one included; 0 for one per core, up to
    // kMostThreads.
    explicit WorkerPool(int threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static constexpr int kMostThreads = 8;
    int threads() const { return static_cast<int>(helpers_.size()) + 1; }
    void run(int parts, const std::function<void(int)>& part);

private:
    void help();
    // Runs parts of the current task until none is left.
    void takeParts(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable started_, finished_;
    const std::function<void(int)>* part_ = nullptr;
    int parts_ = 0, nextPart_ = 0, running_ = 0;
    unsigned long task_ = 0;
    bool stopping_ = false;
};
