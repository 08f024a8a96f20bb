#include "record/RecordBackups.h"

#include "base/Files.h"
#include "base/PathText.h"
#include "base/UtcTime.h"
#include "record/Sqlite.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <tuple>
#include <utility>

namespace zorvel::record {
namespace {

constexpr std::string_view CopyExtension = ".sqlite3";
constexpr std::string_view BeforeRestore = "-before-restore-";
// "2026-12-15T08-30-00Z", as utcFileStamp writes it.
constexpr std::size_t StampLength = 20;

std::string dateText(Day day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

std::optional<Day> dayOfDateText(std::string_view text) {
    if (text.size() < 10)
        return std::nullopt;
    const std::string date(text.substr(0, 10));
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int length = 0;
    if (std::sscanf(date.c_str(), "%4d-%2u-%2u%n", &year, &month, &day, &length) != 3 ||
        length != 10)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                          std::chrono::day(day)};
    if (!ymd.ok())
        return std::nullopt;
    return Day(ymd);
}

std::string dailyCopyName(const std::string& stem, Day day) {
    return stem + "-" + dateText(day) + std::string(CopyExtension);
}

// The part of a copy's name between the record's name and the extension; nothing for a name
// that is no copy of this record.
std::optional<std::string_view> copyMiddle(std::string_view name, const std::string& stem) {
    if (name.size() < stem.size() + CopyExtension.size() || name.substr(0, stem.size()) != stem ||
        name.substr(name.size() - CopyExtension.size()) != CopyExtension)
        return std::nullopt;
    return name.substr(stem.size(), name.size() - stem.size() - CopyExtension.size());
}

std::optional<Day> dayOfDailyCopy(std::string_view name, const std::string& stem) {
    const auto middle = copyMiddle(name, stem);
    if (!middle || middle->size() != 11 || middle->front() != '-')
        return std::nullopt;
    return dayOfDateText(middle->substr(1));
}

// When the record stood as a copy kept before a restore holds it; a second restore within the
// same second numbers its copy after the stamp.
std::optional<std::int64_t> timeOfCopyBeforeRestore(std::string_view name,
                                                    const std::string& stem) {
    const auto middle = copyMiddle(name, stem);
    if (!middle || middle->substr(0, BeforeRestore.size()) != BeforeRestore)
        return std::nullopt;
    std::string stamp(middle->substr(BeforeRestore.size(), StampLength));
    if (stamp.size() != StampLength || !dayOfDateText(stamp))
        return std::nullopt;
    stamp[13] = ':';
    stamp[16] = ':';
    return secondsOfUtcText(stamp);
}

// The day of a copy of either kind.
std::optional<Day> dayOfCopy(std::string_view name, const std::string& stem) {
    if (const auto day = dayOfDailyCopy(name, stem))
        return day;
    if (const auto time = timeOfCopyBeforeRestore(name, stem))
        return dayOf(*time);
    return std::nullopt;
}

// A consistent copy of the record at `target`, by SQLite's own copy from a connection of its
// own, so that another thread's connection to the record goes on undisturbed. Written under a
// temporary name first: `target` names a whole copy or none. The temporary is made before
// SQLite writes into it, so that the copy is the user's alone from its first byte.
void copyRecord(const std::string& record, const std::string& target, bool replace) {
    const std::string temporary = files::temporaryName(target);
    if (!files::makePrivateFile(temporary))
        throw RecordError(target + " could not be made");
    try {
        Database source(record, Database::Reading::WithJournal, GameRecord::BusyWaitMilliseconds);
        Statement copy(source, "VACUUM INTO ?");
        copy.bind(1, temporary);
        copy.run();
    } catch (const SqliteError& error) {
        files::removeFile(temporary);
        throw RecordError(target + " could not be made: " + error.what());
    }
    if (!(replace ? files::moveOver(temporary, target) : files::renameFile(temporary, target))) {
        files::removeFile(temporary);
        throw RecordError(target + " could not be made");
    }
}

// Removes the days' copies that dailyCopiesToKeep lets go, and what a killed run left of a copy
// on an earlier day: its temporary and SQLite's journal of it. A copy kept before a restore is
// never removed.
void rotate(const std::string& folder, const std::string& stem, Day today) {
    std::vector<std::pair<Day, std::string>> daily;
    std::vector<std::string> halfMade;
    for (const std::string& name : files::regularFilesIn(folder)) {
        if (const auto day = dayOfDailyCopy(name, stem)) {
            daily.emplace_back(*day, name);
            continue;
        }
        const auto temporary = name.find(std::string(CopyExtension) + ".tmp");
        if (temporary == std::string::npos)
            continue;
        const auto day =
            dayOfCopy(std::string_view(name).substr(0, temporary + CopyExtension.size()), stem);
        if (day && *day < today)
            halfMade.push_back(name);
    }
    std::vector<Day> made;
    for (const auto& [day, name] : daily)
        made.push_back(day);
    const std::set<Day> keep = dailyCopiesToKeep(made, today);
    for (const auto& [day, name] : daily)
        if (!keep.count(day))
            files::removeFile(folder + name);
    for (const std::string& name : halfMade)
        files::removeFile(folder + name);
}

Day mondayOf(Day day) {
    return day - std::chrono::days(std::chrono::weekday(day).iso_encoding() - 1);
}

} // namespace

Day dayOf(std::int64_t seconds) {
    return std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

std::set<Day> dailyCopiesToKeep(const std::vector<Day>& made, Day today) {
    std::set<Day> keep;
    std::set<Day, std::greater<>> newestFirst;
    for (const Day day : made) {
        if (day > today)
            keep.insert(day);
        else
            newestFirst.insert(day);
    }
    auto day = newestFirst.begin();
    for (int daily = 0; daily < RecordBackups::DailyCopies && day != newestFirst.end(); ++daily)
        keep.insert(*day++);
    if (day == newestFirst.end())
        return keep;
    // Each week's newest copy comes first: it is the one kept.
    Day weekAfter = mondayOf(*std::prev(day));
    for (int weekly = 0; weekly < RecordBackups::WeeklyCopies && day != newestFirst.end(); ++day)
        if (*day < weekAfter) {
            keep.insert(*day);
            weekAfter = mondayOf(*day);
            ++weekly;
        }
    return keep;
}

struct RecordBackups::Failures {
    std::mutex mutex;
    std::optional<std::string> notice;
    std::optional<Day> saidOn;

    void report(Day day, const std::string& why) {
        const std::lock_guard lock(mutex);
        if (saidOn == day)
            return;
        saidOn = day;
        notice =
            "The record of games could not be backed up: " + why + ". Zorvel tries again tomorrow.";
    }
};

RecordBackups::RecordBackups(std::string recordPath, BackgroundWork& work, Clock clock)
    : record_(std::move(recordPath)), work_(work), clock_(std::move(clock)),
      failures_(std::make_shared<Failures>()) {
    if (record_.empty())
        return;
    const std::string recordFolder = folderPart(record_);
    const char separator = recordFolder.empty() ? pathSeparators().front() : recordFolder.back();
    folder_ = recordFolder + "backups" + separator;
    stem_ = record_.substr(recordFolder.size());
    stem_.erase(std::min(stem_.rfind('.'), stem_.size()));
}

void RecordBackups::recordChanged() {
    if (folder_.empty())
        return;
    changedSinceCopy_ = true;
    const Day today = dayOf(clock_());
    if (copiedOn_ != today)
        backUp(today);
}

void RecordBackups::gameRecorded() {
    if (folder_.empty())
        return;
    const Day today = dayOf(clock_());
    if (gameCopiedOn_ == today)
        return;
    gameCopiedOn_ = today;
    // The game's own change made the day's copy where it was the day's first.
    if (copiedOn_ != today || changedSinceCopy_)
        backUp(today);
}

void RecordBackups::backUpAtExit() {
    if (changedSinceCopy_)
        backUp(dayOf(clock_()));
}

void RecordBackups::backUp(Day day) {
    copiedOn_ = day;
    changedSinceCopy_ = false;
    work_.post([record = record_, folder = folder_, stem = stem_, day, failures = failures_] {
        try {
            if (!files::createPrivateFolder(folder))
                throw RecordError(folder + " is not a folder of the user's alone");
            copyRecord(record, folder + dailyCopyName(stem, day), true);
            rotate(folder, stem, day);
        } catch (const std::exception& error) {
            failures->report(day, error.what());
        }
    });
}

std::optional<std::string> RecordBackups::takeNotice() {
    const std::lock_guard lock(failures_->mutex);
    return std::exchange(failures_->notice, std::nullopt);
}

std::vector<RecordCopy> RecordBackups::copies() const {
    std::vector<RecordCopy> copies;
    if (folder_.empty())
        return copies;
    for (const std::string& name : files::regularFilesIn(folder_)) {
        RecordCopy copy{folder_ + name, 0, false, std::nullopt};
        if (const auto day = dayOfDailyCopy(name, stem_)) {
            copy.made = std::chrono::sys_seconds(*day).time_since_epoch().count();
        } else if (const auto time = timeOfCopyBeforeRestore(name, stem_)) {
            copy.made = *time;
            copy.beforeRestore = true;
        } else {
            continue;
        }
        // Counted only in a copy as Zorvel makes one: a file put there by hand may be anything.
        try {
            Database database(copy.path, Database::Reading::Immutable, 0);
            const OutsideReading bounded(database, MaxRecordValueBytes,
                                         files::versionOf(copy.path).size);
            const std::int64_t version = database.number("PRAGMA user_version");
            if (version >= 1 && version <= SchemaVersion) {
                checkOutsideSchema(database, "main", version);
                copy.games = database.number("SELECT COUNT(*) FROM games");
            }
        } catch (const SqliteError&) {
        } catch (const RecordError&) {
        }
        copies.push_back(std::move(copy));
    }
    // A day's copy follows the record to the day's last change: it comes before the copies kept
    // by that day's restores.
    std::sort(copies.begin(), copies.end(), [](const RecordCopy& a, const RecordCopy& b) {
        return std::tuple(dayOf(a.made), !a.beforeRestore, a.made) >
               std::tuple(dayOf(b.made), !b.beforeRestore, b.made);
    });
    return copies;
}

std::string RecordBackups::restore(GameRecord& record, const std::string& copy,
                                   WorkProgress* progress) {
    if (folder_.empty())
        throw RecordError("There is no folder for the record of games");
    if (!files::createPrivateFolder(folder_))
        throw RecordError("The record as it stands cannot be kept in " + folder_ +
                          ": it is not a folder of the user's alone. Nothing was restored");
    // A copy the record cannot take leaves nothing behind, not even the record kept aside.
    GameRecord::checkCopy(copy);
    stopIfCancelled(progress);
    const std::string stamped =
        folder_ + stem_ + std::string(BeforeRestore) + utcFileStamp(clock_());
    std::string kept = stamped + std::string(CopyExtension);
    for (int attempt = 2; files::exists(kept); ++attempt)
        kept = stamped + "-" + std::to_string(attempt) + std::string(CopyExtension);
    try {
        copyRecord(record_, kept, false);
    } catch (const RecordError& error) {
        throw RecordError(std::string(error.what()) + ". Nothing was restored");
    }
    // Cancelled meanwhile: the record stands, and its copy kept aside with it.
    stopIfCancelled(progress);
    record.replaceContentWith(copy);
    return kept;
}

} // namespace zorvel::record
