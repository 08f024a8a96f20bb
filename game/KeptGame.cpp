/*
 * Turns each request to keep or drop the game into one pending job, an outer optional that holds
 * either a snapshot or an empty value for removal, which a background task takes and carries out.
 */
#include "game/KeptGame.h"

#include "base/Files.h"

namespace zorvel {

KeptGame::KeptGame(std::string path, BackgroundWork& work) : path_(std::move(path)), work_(work) {}

KeptGame::~KeptGame() {
    work_.settle();
}

std::unique_ptr<DeckTracker> KeptGame::restore() const {
    return path_.empty() ? nullptr : loadGame(path_);
}

void KeptGame::keep(const DeckTracker& deck) {
    if (path_.empty())
        return;
    if (beyondGameFileBound(deck))
        ask(std::nullopt);
    else
        ask(snapshotOf(deck));
}

void KeptGame::forget() {
    if (!path_.empty())
        ask(std::nullopt);
}

void KeptGame::ask(Job job) {
    const std::lock_guard lock(mutex_);
    const bool alreadyAsked = latest_.has_value();
    latest_ = std::move(job);
    if (!alreadyAsked)
        work_.post([this] { writeLatest(); });
}

void KeptGame::writeLatest() {
    Job job;
    {
        const std::lock_guard lock(mutex_);
        // The job is moved out under the lock, and the reset is what lets the next ask() post
        // again: a moved-from optional still holds a value.
        job = std::move(*latest_);
        latest_.reset();
    }
    // A game that cannot be kept is no reason to stop one that is being played.
    const auto text = job ? encodeGameWithinBound(*job) : std::nullopt;
    if (text)
        writeGameText(path_, *text);
    else
        files::removeFile(path_);
}

} // namespace zorvel
