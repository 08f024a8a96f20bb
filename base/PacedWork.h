#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zorvel {

// A job that follows changes without running at every one of them: done on a thread of its own
// at once when asked for, and then at most once a period. Asked for again within the period, it
// runs once at the period's end, as last asked for. The thread starts with the first job, so that
// a run that asks for none pays for none.
class PacedWork {
public:
    explicit PacedWork(std::chrono::milliseconds period) : period_(period) {}
    PacedWork(const PacedWork&) = delete;
    PacedWork& operator=(const PacedWork&) = delete;
    // Does the job still owed at once.
    ~PacedWork();

    // A job throws nothing: what fails is its own to report or to forget. It takes the place of
    // one asked for before that has not run yet.
    void ask(std::function<void()> job);
    // Does the job still owed at once, without waiting for the period's end, and waits until it
    // is done.
    void flush();

private:
    void work();

    const std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::function<void()>> owed_;
    std::chrono::steady_clock::time_point lastRun_{};
    bool ran_ = false;
    bool running_ = false;
    bool hurried_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace zorvel
