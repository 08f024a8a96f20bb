#pragma once

#include "base/BackgroundWork.h"
#include "base/UtcTime.h"
#include "game/RecordWork.h"
#include "record/GameRecord.h"
#include "record/RecordBackups.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// Where the game in play stands in the record: its deck list's name and version, and its start.
struct RecordPlace {
    std::string deckName;
    std::string version;
    std::int64_t started = 0;
};

// The results of the games played on their way into the record of games: standing or taken
// back, each numbered as the history knows it. What the record cannot take or give up yet is
// kept beside the kept game, with the game in play's place, and done at the next chance (a
// result, the exit, the record looked at, the next start). The record is opened at the first
// need, never at start.
class GameResults {
public:
    // A result is added at once unless the record's work in the background holds the record:
    // then it waits as owed, and goes in once that work ends. `recordFile` empty: no record is
    // kept; `keptFile` empty: nothing is kept for the next start. `place` tells where the game in
    // play stands whenever that is kept.
    GameResults(std::string recordFile, std::string keptFile, BackgroundWork& work,
                std::function<RecordPlace()> place,
                record::RecordBackups::Clock clock = secondsNow);

    // At start: the results kept by the last run, and the place it kept for its game in play.
    std::optional<RecordPlace> restore();
    // The number of the next result, as the history takes it back and brings it back.
    std::uint64_t nextNumber() { return ++lastNumber_; }
    // A new result under its number, standing, recorded at once where the record can take it.
    // RecordError otherwise, saying that the result is kept for the next chance.
    void add(std::uint64_t number, record::PlayedGame game);
    // A result taken back (undo) or brought back (redo) as it was taken back; RecordError when
    // the record cannot follow yet, which it then does at the next chance.
    void stand(std::uint64_t number, bool standing);
    // The game a result under `number` describes; nothing for a number never given.
    const record::PlayedGame* game(std::uint64_t number) const;
    // Every standing result not yet in the record goes in; every taken back one goes out.
    // RecordError when the record cannot be written.
    void bringRecordUpToDate();
    // The record, brought up to date where it can be; RecordError where there is none.
    record::GameRecord& record();
    // The record's daily copies, to restore one from.
    record::RecordBackups& backups() { return backups_; }
    // The games and wins of a deck, its results still owed counted.
    record::Tally deckTally(const std::string& deckName);
    // The opponents named (UTF-8) in the results standing that the record does not hold yet,
    // the latest result first: what a reading of the record misses.
    std::vector<std::string> owedOpponents() const;
    // The record's work in the background; while a job runs, results wait as owed.
    RecordWork& recordWork() { return recordWork_; }
    // On the window's thread after the background's jobs: what follows the record hears of
    // what they changed, and the results owed meanwhile go in. True where owed results went in:
    // what shows the record shows it again.
    bool recordWorkEnded();
    // Called after each change the record commits, whoever makes it: what follows the record
    // (its copies) hears of it here, after the daily copy, each in the order it began to follow.
    void follow(std::function<void()> follower) { followers_.push_back(std::move(follower)); }
    // What the player should learn once about the record itself (a damaged one moved aside, a
    // day's copy that could not be made).
    std::optional<std::string> takeNotice();
    // The game in play's place and the results waiting, written in the background when they
    // changed.
    void keep();

private:
    bool recordBehind() const;
    record::GameRecord& openRecord();
    void noteMovedAside();
    // What follows each change the record commits.
    void recordChanged();

    struct Result {
        record::PlayedGame game;
        bool inRecord = false;
        bool standing = true;
    };

    std::string recordFile_;
    std::string keptFile_;
    BackgroundWork& work_;
    std::function<RecordPlace()> place_;
    std::vector<std::function<void()>> followers_;
    std::unique_ptr<record::GameRecord> record_;
    record::RecordBackups backups_;
    std::map<std::uint64_t, Result> results_;
    std::uint64_t lastNumber_ = 0;
    std::optional<std::string> notice_;
    // What the kept file holds, as last handed to the background.
    std::string keptText_;
    RecordWork recordWork_;
};

} // namespace zorvel
