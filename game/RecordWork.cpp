/*
 * Queues jobs that run one at a time under `writing_`, on a connection opened by the first of them
 * and reused by the rest.
 */
#include "game/RecordWork.h"

namespace zorvel {

void RecordWork::post(std::shared_ptr<record::WorkProgress> progress,
                      std::function<void(record::GameRecord&)> job,
                      std::function<void()> released) {
    work_.post([this, progress = std::move(progress), job = std::move(job),
                released = std::move(released)] {
        {
            const std::lock_guard lock(writing_);
            if (!record_) {
                record_ = std::make_unique<record::GameRecord>(recordFile_);
                record_->setChangeListener([this] { changed_.store(true); });
            }
            record_->stopWhen(progress ? &progress->cancelFlag() : nullptr);
            job(*record_);
            // The job's hold on `progress` ends with it, so the flag's address must not stay in
            // the connection for the next one.
            record_->stopWhen(nullptr);
        }
        if (released)
            released();
    });
}

} // namespace zorvel
