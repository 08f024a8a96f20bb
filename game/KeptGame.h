#pragma once

#include "base/BackgroundWork.h"
#include "deck/DeckTracker.h"
#include "deck/KeptGameFile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zorvel {

// The game in progress, kept in a file of the user's for the next start. Each change is copied
// at once and encoded and written in the background, so the window never waits for the
// encoding or the disk; the latest change wins over one not yet written.
class KeptGame {
public:
    // An empty path keeps nothing. `work` outlives the keeper.
    KeptGame(std::string path, BackgroundWork& work);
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
    void settle() const { work_.settle(); }

private:
    // The game to write, or nothing to remove the file.
    using Job = std::optional<GameSnapshot>;
    void ask(Job job);
    void writeLatest();

    std::string path_;
    BackgroundWork& work_;
    std::mutex mutex_;
    // A change not yet taken by the background: a newer one takes its place.
    std::optional<Job> latest_;
};

} // namespace zorvel
