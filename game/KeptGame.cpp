#include "game/KeptGame.h"

#include "base/Files.h"
#include "deck/GameFile.h"

namespace zorvel {

KeptGame::KeptGame(std::string path) : path_(std::move(path)) {}

KeptGame::~KeptGame() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

std::unique_ptr<DeckTracker> KeptGame::restore() const {
    return path_.empty() ? nullptr : loadGame(path_);
}

void KeptGame::keep(const DeckTracker& deck) {
    if (!path_.empty())
        ask(encodeGameWithinBound(deck));
}

void KeptGame::forget() {
    if (!path_.empty())
        ask(std::nullopt);
}

void KeptGame::settle() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

void KeptGame::ask(Job job) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        if (!writer_.joinable())
            writer_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void KeptGame::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_)
            return;
        const Job job = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        // A game that cannot be kept is no reason to stop one that is being played.
        if (job)
            writeGameText(path_, *job);
        else
            files::removeFile(path_);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace zorvel
