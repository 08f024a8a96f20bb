/*
 * Runs posted jobs one at a time, in order, on a single worker thread. One mutex guards the queue
 * and both flags, and one condition variable carries news both ways: work or stopping to the
 * worker, a finished job to settle().
 */
#include "base/BackgroundWork.h"

namespace zorvel {

BackgroundWork::~BackgroundWork() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void BackgroundWork::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable())
            worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void BackgroundWork::settle() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void BackgroundWork::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        // Empty here means stopping: waiting jobs run first, so the destructor loses none.
        if (jobs_.empty())
            return;
        const std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Unlocked so that post() need not wait for the job; running_ keeps settle() waiting
        // meanwhile.
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

} // namespace zorvel
