#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvel {

// Work that must not hold up the window, done in order on a thread of its own: writes that wait
// for the disk. The thread starts with the first job, so that a run that asks for none pays for
// none, and waits without waking while there is nothing to do.
class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    // Finishes every job asked for.
    ~BackgroundWork();

    // A job throws nothing: what fails is its own to report or to forget.
    void post(std::function<void()> job);
    // Waits until every job asked for so far is done.
    void settle() const;

private:
    void work();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace zorvel
