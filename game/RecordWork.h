#pragma once

#include "base/BackgroundWork.h"
#include "record/GameRecord.h"
#include "record/WorkProgress.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zorvel {

// The record's work that grows with the record or with a file from outside (the other
// computers' copies taken in, an import, a restore), done in order on a thread of its own
// through a connection of its own to the record, so that the window never waits for it. While
// a job runs, the window's own changes of the record (a result, a deck's groups) do not wait
// for its lock: they stay owed (tryWriting) and go in once it ends.
class RecordWork {
public:
    explicit RecordWork(std::string recordFile) : recordFile_(std::move(recordFile)) {}
    RecordWork(const RecordWork&) = delete;
    RecordWork& operator=(const RecordWork&) = delete;

    // Runs `job` in the background on the record's background connection, which stops its
    // statements once `progress` is cancelled. A job throws nothing: it hands what it found to
    // whoever waits for it. `released` follows on the background's thread once the job has let
    // the record go: an end told to the window's thread from there finds tryWriting free.
    void post(std::shared_ptr<record::WorkProgress> progress,
              std::function<void(record::GameRecord&)> job, std::function<void()> released = {});
    // Owns its lock where no job runs: the record may be changed from the window's thread
    // while it is held, and no job begins meanwhile. Taken again within, it is owned again.
    std::unique_lock<std::recursive_mutex> tryWriting() {
        return std::unique_lock(writing_, std::try_to_lock);
    }
    // True once after the jobs changed the record: what follows the record hears of it.
    bool takeChanged() { return changed_.exchange(false); }
    // Waits until every job asked for so far is done.
    void settle() const { work_.settle(); }

private:
    std::string recordFile_;
    std::recursive_mutex writing_;
    std::atomic<bool> changed_{false};
    // Made and used on the background's thread alone.
    std::unique_ptr<record::GameRecord> record_;
    // Last: its thread stops before the rest goes.
    BackgroundWork work_;
};

} // namespace zorvel
