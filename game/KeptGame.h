#pragma once

#include "deck/DeckTracker.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zorvel {

// The game in progress, kept in a file of the user's for the next start. Each change is encoded
// at once and written on a thread of its own, so the window never waits for the disk; the
// latest change wins over one not yet written.
class KeptGame {
public:
    // An empty path keeps nothing.
    explicit KeptGame(std::string path);
    KeptGame(const KeptGame&) = delete;
    KeptGame& operator=(const KeptGame&) = delete;
    // Waits for the last change to be written.
    ~KeptGame();

    // The game kept by an earlier run, or nothing when there is none that could be believed.
    std::unique_ptr<DeckTracker> restore() const;
    // Keeps the deck as it stands now. A game larger than a start reads back is not kept, and
    // the one kept before goes with it: a start must never bring back an older game.
    void keep(const DeckTracker& deck);
    // No game is kept any more.
    void forget();
    // Waits until everything asked so far is on disk.
    void settle() const;

private:
    // The text to write, or nothing to remove the file.
    using Job = std::optional<std::string>;
    void ask(Job job);
    void work();

    std::string path_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<Job> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    // Started at the first change, so that a start that changes nothing pays for no thread.
    std::thread writer_;
};

} // namespace zorvel
