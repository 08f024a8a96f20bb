#pragma once

#include "base/BackgroundWork.h"
#include "base/UtcTime.h"
#include "record/GameRecord.h"
#include "record/WorkProgress.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvel::record {

// A day's copy is named by its date in UTC, as the record's times are.
using Day = std::chrono::sys_days;

Day dayOf(std::int64_t seconds);

// Which of the days' copies made on `made` stay, today being `today`: the newest seven, and
// before them the newest copy of each of the four ISO weeks (Monday to Sunday) with copies
// before the oldest of the seven's week. By copies, not by the calendar: a player away for a
// month comes back to the copies from before they left. A copy dated after today (a clock set
// wrong once) stays, and takes no other's place.
std::set<Day> dailyCopiesToKeep(const std::vector<Day>& made, Day today);

// One copy of the record in its backups folder.
struct RecordCopy {
    std::string path;
    // When it was made, in seconds since 1970 (UTC): a day's copy stands for its whole day.
    std::int64_t made = 0;
    // The record as it stood before a restore, which no rotation removes.
    bool beforeRestore = false;
    // The games it holds; nothing where it cannot be read.
    std::optional<std::int64_t> games;
};

// The record's copies in "backups" beside it, a folder of the user's alone: on the first change
// of each day, again after the day's first game where an earlier change made the copy (a group
// kept before the first result), and at exit after a day's changes, a consistent copy by SQLite's
// own means, made on the background work from a connection of its own so that the window never
// waits for it; each day's copy under its date, the oldest removed as dailyCopiesToKeep says.
class RecordBackups {
public:
    static constexpr int DailyCopies = 7;
    static constexpr int WeeklyCopies = 4;
    // Seconds since 1970, UTC: what "today" is.
    using Clock = std::function<std::int64_t()>;

    // `recordPath` empty: no record is kept, nor any copy of it.
    RecordBackups(std::string recordPath, BackgroundWork& work, Clock clock = secondsNow);

    // Ending in its separator; empty where no record is kept.
    const std::string& folder() const { return folder_; }
    // The record committed a change: the day's first makes the day's copy.
    void recordChanged();
    // A game's result went into the record, after its change: the day's first game is in the
    // day's copy, made again for it where an earlier change made it.
    void gameRecorded();
    // The day's copy made again where the record changed since it was made.
    void backUpAtExit();
    // Why a copy could not be made: said once a day at most, cleared by reading it.
    std::optional<std::string> takeNotice();
    // The copies in the folder, newest first, each with its games counted from the copy alone.
    std::vector<RecordCopy> copies() const;
    // Keeps the record as it stands as a copy of its own, then gives it the content of the copy
    // at `copy`; returns where the record as it stood is kept. RecordError, and the record as it
    // was, where either cannot be done. `progress`, where given, stops it at its Cancel before
    // the record takes the copy (WorkCancelled, the record as it was).
    std::string restore(GameRecord& record, const std::string& copy,
                        WorkProgress* progress = nullptr);

private:
    void backUp(Day day);

    // What the background's copies tell the window's thread, shared with the jobs that outlive
    // no one: the work finishes its jobs after their asker is gone.
    struct Failures;

    std::string record_;
    std::string folder_;
    // Every copy's name begins with the record's own: "games-2026-12-15.sqlite3".
    std::string stem_;
    BackgroundWork& work_;
    Clock clock_;
    // The day this run's last copy was asked for.
    std::optional<Day> copiedOn_;
    // The day whose first game a copy was asked for after.
    std::optional<Day> gameCopiedOn_;
    bool changedSinceCopy_ = false;
    std::shared_ptr<Failures> failures_;
};

} // namespace zorvel::record
