#pragma once

#include "record/GameRecord.h"

#include <atomic>
#include <cstddef>
#include <exception>

namespace zorvel::record {

// Long work on the record (an import, a restore, the other computers' copies taken in) as
// another thread follows it: how far it came, and the player's Cancel. Once cancelled, the work
// stops at its next step with WorkCancelled, and the record's connection it runs on stops its
// statement (GameRecord::stopWhen), so that its one transaction leaves the record as it was.
class WorkProgress {
public:
    void cancel() { cancelled_.store(true); }
    bool cancelled() const { return cancelled_.load(); }
    // The flag a connection's statements are stopped by.
    const std::atomic<bool>& cancelFlag() const { return cancelled_; }
    // One more item done (a game read); WorkCancelled once cancelled.
    void step();
    std::size_t done() const { return done_.load(); }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::size_t> done_{0};
};

class WorkCancelled : public RecordError {
public:
    WorkCancelled() : RecordError("The work was cancelled; the record is as it was") {}
    // Whether `failure` is a cancellation.
    static bool in(std::exception_ptr failure);
};

// A step of work that may be followed: nothing where no one follows it.
inline void stepOf(WorkProgress* progress) {
    if (progress)
        progress->step();
}

// A place where work that may be followed stops once cancelled, counting nothing.
inline void stopIfCancelled(const WorkProgress* progress) {
    if (progress && progress->cancelled())
        throw WorkCancelled();
}

inline bool WorkCancelled::in(std::exception_ptr failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const WorkCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

inline void WorkProgress::step() {
    if (cancelled())
        throw WorkCancelled();
    done_.fetch_add(1, std::memory_order_relaxed);
}

} // namespace zorvel::record
