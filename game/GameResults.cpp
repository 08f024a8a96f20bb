/*
 * Keeps the record of games in step with results that undo and redo can change at any time. Each
 * result carries two flags, whether it stands and whether the record holds it, and where they
 * differ something is owed. Adding a result or changing its standing only sets flags; one shared
 * pass then settles what is owed, under the record's write lock. What stays owed is written to the
 * kept file in the background, and a restore at the next start turns it back into the same flags.
 */
#include "game/GameResults.h"

#include "deck/KeptGameFile.h"
#include "record/KeptGameRecord.h"

#include <algorithm>

namespace zorvel {
namespace {

constexpr const char* ResultKept =
    ". The result is kept, and recorded with the next one or at exit.";

} // namespace

// The copies and the background work are given the member `recordFile_`, as the parameter has been
// moved from by then.
GameResults::GameResults(std::string recordFile, std::string keptFile, BackgroundWork& work,
                         std::function<RecordPlace()> place, record::RecordBackups::Clock clock)
    : recordFile_(std::move(recordFile)), keptFile_(std::move(keptFile)), work_(work),
      place_(std::move(place)), backups_(recordFile_, work_, std::move(clock)),
      recordWork_(recordFile_) {}

std::optional<RecordPlace> GameResults::restore() {
    if (keptFile_.empty())
        return std::nullopt;
    const auto content = readGameText(keptFile_);
    const auto game = content ? record::decodeKeptGameRecord(*content) : std::nullopt;
    if (!game)
        return std::nullopt;
    for (const record::PlayedGame& played : game->unrecorded)
        results_[nextNumber()] = {played, false, true};
    // An id is enough to take a game out; the rest is filled in from the record when that happens.
    for (const std::string& id : game->withdrawn) {
        record::PlayedGame withdrawn;
        withdrawn.id = id;
        results_[nextNumber()] = {std::move(withdrawn), true, false};
    }
    // Remembered so that a keep with nothing changed writes nothing.
    keptText_ = *content;
    return RecordPlace{game->deckName, game->version, game->started};
}

void GameResults::add(std::uint64_t number, record::PlayedGame game) {
    // Stored before the record is tried, so a failure leaves the result owed rather than lost.
    results_[number] = {std::move(game), false, true};
    try {
        bringRecordUpToDate();
    } catch (const record::RecordError& error) {
        throw record::RecordError(std::string(error.what()) + ResultKept);
    }
}

void GameResults::stand(std::uint64_t number, bool standing) {
    const auto found = results_.find(number);
    if (found == results_.end())
        return;
    // A result undone before it reached the record has both flags false: nothing is owed, and the
    // record is not touched for it.
    found->second.standing = standing;
    try {
        bringRecordUpToDate();
    } catch (const record::RecordError& error) {
        throw record::RecordError(
            std::string(error.what()) +
            (standing ? ResultKept : ". The game leaves the record at the next chance."));
    }
}

const record::PlayedGame* GameResults::game(std::uint64_t number) const {
    const auto found = results_.find(number);
    return found == results_.end() ? nullptr : &found->second.game;
}

bool GameResults::recordBehind() const {
    return std::any_of(results_.begin(), results_.end(), [](const auto& entry) {
        return entry.second.standing != entry.second.inRecord;
    });
}

void GameResults::bringRecordUpToDate() {
    if (!recordBehind())
        return;
    // The background's work holds the record (an import): the results wait for its end rather
    // than for its lock.
    const std::unique_lock writing = recordWork_.tryWriting();
    if (!writing) {
        // No error is raised here: the caller goes on as usual and the result stays owed.
        keep();
        return;
    }
    try {
        record::GameRecord& gameRecord = openRecord();
        // Lowest number first, so games go in in the order they were played. Flags change one
        // result at a time: if 4 goes in and 5 fails, only 5 is still owed.
        for (auto& [number, result] : results_) {
            if (result.standing && !result.inRecord) {
                // The id the record answers with is the one a later undo takes the game out by.
                result.game.id = gameRecord.add(result.game);
                result.inRecord = true;
                backups_.gameRecorded();
            } else if (!result.standing && result.inRecord) {
                // As it stands in the record now, its note with it, for a redo to bring back.
                if (auto taken = gameRecord.take(result.game.id))
                    result.game = std::move(*taken);
                // Set even when the record no longer has the game, or its removal would stay owed
                // for good.
                result.inRecord = false;
            }
        }
    } catch (...) {
        // Opening may itself have failed, and then there is no record to ask.
        if (record_)
            noteMovedAside();
        keep();
        throw;
    }
    noteMovedAside();
    keep();
}

record::GameRecord& GameResults::record() {
    // What cannot be brought up to date now waits for the next chance: the record is shown as
    // it stands.
    try {
        bringRecordUpToDate();
    } catch (const record::RecordError&) {
    }
    return openRecord();
}

record::Tally GameResults::deckTally(const std::string& deckName) {
    // Asking for the record first settles what it can, so the loop corrects only for what is still
    // owed. With 10 games and 6 won in the record, an owed win gives 11 and 7; a win taken back
    // but still held gives 9 and 5.
    record::Tally tally = record().deckTally(deckName);
    for (const auto& [number, result] : results_)
        if (result.standing != result.inRecord && result.game.deckName == deckName) {
            const int counted = result.standing ? 1 : -1;
            tally.games += counted;
            tally.won += result.game.won ? counted : 0;
        }
    return tally;
}

std::vector<std::string> GameResults::owedOpponents() const {
    std::vector<std::string> opponents;
    for (auto result = results_.rbegin(); result != results_.rend(); ++result)
        if (result->second.standing && !result->second.inRecord &&
            !result->second.game.opponent.empty())
            opponents.push_back(result->second.game.opponent);
    return opponents;
}

bool GameResults::recordWorkEnded() {
    // Followers hear of the job's changes before the owed results add their own.
    if (recordWork_.takeChanged())
        recordChanged();
    if (!recordBehind())
        return false;
    try {
        bringRecordUpToDate();
    } catch (const record::RecordError&) {
        // Owed still: said at the next result, or at exit.
    }
    return !recordBehind();
}

record::GameRecord& GameResults::openRecord() {
    if (!record_) {
        if (recordFile_.empty())
            throw record::RecordError("There is no folder for the record of games");
        record_ = std::make_unique<record::GameRecord>(recordFile_);
        // Set once, when the record is opened, so changes made through this object reach the
        // copies and followers without each caller telling them.
        record_->setChangeListener([this] { recordChanged(); });
    }
    return *record_;
}

void GameResults::recordChanged() {
    backups_.recordChanged();
    for (const auto& follower : followers_)
        follower();
}

std::optional<std::string> GameResults::takeNotice() {
    if (record_)
        noteMovedAside();
    std::optional<std::string> notice = std::exchange(notice_, {});
    if (auto backup = backups_.takeNotice())
        notice = notice ? *notice + "\n" + *backup : *backup;
    return notice;
}

// Needs an open record; callers check for one first or have just opened it.
void GameResults::noteMovedAside() {
    if (const auto aside = record_->takeMovedAside())
        notice_ = record_->path() + " could not be read. It was moved to " + *aside +
                  ", and a new record of games begun.";
}

void GameResults::keep() {
    if (keptFile_.empty())
        return;
    const RecordPlace place = place_();
    record::KeptGameRecord game{place.deckName, place.version, place.started, {}, {}};
    // Results whose flags agree go in neither list, so the kept file shrinks as debts are settled.
    for (const auto& [number, result] : results_) {
        if (result.standing && !result.inRecord)
            game.unrecorded.push_back(result.game);
        else if (!result.standing && result.inRecord)
            game.withdrawn.push_back(result.game.id);
    }
    std::string text = record::encodeKeptGameRecord(game);
    if (text == keptText_)
        return;
    keptText_ = text;
    // The job owns its path and text, so later changes to the results cannot reach a write that is
    // waiting.
    work_.post([path = keptFile_, text = std::move(text)] { writeGameText(path, text); });
}

} // namespace zorvel
