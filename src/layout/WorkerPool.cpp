/*
 * Shares the numbered parts of one task between the calling thread and helper threads under one
 * mutex. run publishes the task and bumps task_, started_ wakes the helpers, and every thread
 * pulls the next part number in takeParts; finished_ wakes the caller once every part is taken and
 * none is running. The destructor sets stopping_ and joins every helper.
 */
#include "layout/WorkerPool.h"

#include <algorithm>
#include <system_error>

WorkerPool::WorkerPool(int threads) {
    // hardware_concurrency may report 0; the clamp then gives one thread, the caller alone.
    const int wanted =
        threads > 0
            ? threads
            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
    // A helper the system will not start leaves its work to the others.
    try {
        // Starts at 1 because the calling thread is one of the wanted threads.
        for (int t = 1; t < wanted; ++t) {
            helpers_.emplace_back([this] { help(); });
        }
    } catch (const std::system_error&) {
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

void WorkerPool::run(int parts, const std::function<void(int)>& part) {
    if (helpers_.empty() || parts <= 1) {
        for (int p = 0; p < parts; ++p) {
            part(p);
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    part_ = &part;
    parts_ = parts;
    nextPart_ = 0;
    ++task_;
    started_.notify_all();
    takeParts(lock);
    // running_ == 0 is needed too: the last part taken may still be running on a helper.
    finished_.wait(lock, [this] { return nextPart_ == parts_ && running_ == 0; });
    part_ = nullptr;
}

void WorkerPool::help() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A task published before this helper first locked is not joined; the caller and others finish
    // it.
    unsigned long seen = task_;
    for (;;) {
        started_.wait(lock, [&] { return stopping_ || task_ != seen; });
        if (stopping_) {
            return;
        }
        seen = task_;
        takeParts(lock);
    }
}

void WorkerPool::takeParts(std::unique_lock<std::mutex>& lock) {
    // part_ is null once run returns, so a helper waking late finds nothing to take.
    while (part_ && nextPart_ < parts_) {
        const int p = nextPart_++;
        ++running_;
        const std::function<void(int)>& part = *part_;
        // Unlocked while the part runs so other threads can take parts at the same time.
        lock.unlock();
        part(p);
        lock.lock();
        if (--running_ == 0 && nextPart_ == parts_) {
            finished_.notify_all();
        }
    }
}
