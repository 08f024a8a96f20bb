/*
 * Runs the newest job asked for on a single worker thread. ask, flush and the worker share owed_
 * and the flags under mutex_; the worker and flush both wait on changed_ and test the state again
 * after waking.
 */
#include "base/PacedWork.h"

namespace zorvel {

PacedWork::~PacedWork() {
    flush();
    {
        // The lock is released before the join, since the worker needs it to see stopping_ and
        // return.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void PacedWork::ask(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        owed_ = std::move(job);
        if (!worker_.joinable())
            worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void PacedWork::flush() {
    std::unique_lock lock(mutex_);
    if (!owed_ && !running_)
        return;
    hurried_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !owed_ && !running_; });
    hurried_ = false;
}

void PacedWork::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!owed_) {
            if (stopping_)
                return;
            changed_.wait(lock);
            continue;
        }
        const auto due = lastRun_ + period_;
        if (ran_ && !hurried_ && std::chrono::steady_clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        // Taken out before the lock is released, so ask can store a successor meanwhile; running_
        // keeps flush waiting.
        const std::function<void()> job = std::move(*owed_);
        owed_.reset();
        running_ = true;
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        ran_ = true;
        lastRun_ = std::chrono::steady_clock::now();
        changed_.notify_all();
    }
}

} // namespace zorvel
