#pragma once

#include "base/PacedWork.h"
#include "game/GameResults.h"
#include "game/OptionsStore.h"
#include "record/RecordFolder.h"
#include "settings/ProgramSettings.h"
#include "settings/ZorvelSettings.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// The record of games kept alike on every computer of the player through the folder the
// settings name (record::RecordFolder): this computer's copy published in the background after
// the record changed, at most once a period, and at exit; the other computers' games taken in
// before the record is shown. Nothing of it runs before the record is first needed.
class SharedRecord {
public:
    // Changes in quick succession (a game after a game) make one copy, not one each.
    static constexpr std::chrono::seconds PublishingPeriod{60};

    SharedRecord(std::string recordFile, GameResults& results, settings::ProgramSettings& settings,
                 OptionsStore& store);

    // The folder chosen, or nothing.
    std::optional<std::string> folder();
    // This computer's name, as its copy gives it to the others.
    const std::string& computerName();
    // The other computers the record knows, by name, with their games.
    std::vector<record::OtherComputer> otherComputers();

    // The record committed a change: the copy follows.
    void recordChanged();
    // Before the record is shown: the other computers' games and changes taken into it. Returns
    // what the player should learn once: a copy unreadable for a day, this computer's copy that
    // could not be published. RecordError where the folder or the record cannot be used.
    std::vector<std::string> takeInOtherComputers();
    // The same into `record`, a connection of the background's own (RecordWork): called from
    // its thread once folder() and computerName() have been asked on the window's, while the
    // folder is neither chosen nor left.
    std::vector<std::string> takeInOtherComputers(record::GameRecord& record);
    // How many other computers' copies the folder holds, for the window to say what it reads.
    std::size_t otherCopies();
    // Shares the record through `folder` from now on, leaving the one before as leave() does;
    // its games are taken in and this computer's copy published. RecordError where the folder
    // cannot be used (it is kept only once it can); returns what takeInOtherComputers returns.
    std::vector<std::string> choose(const std::string& folder);
    // Stops sharing: the other computers' games taken in once more, so that every game they
    // gave stays, and this computer's copy brought up to date one last time. RecordError where
    // the record cannot take them, and the folder is kept.
    std::vector<std::string> leave();
    // At exit: the copy still owed is published now.
    void finish() { publishing_.flush(); }

private:
    const settings::RecordFolderSettings& settingsRead();
    std::optional<record::RecordFolder> recordFolder();
    void publish(const record::RecordFolder& folder);

    std::string recordFile_;
    GameResults& results_;
    settings::ProgramSettings& settings_;
    OptionsStore& store_;
    // The folder and this computer's identity, read at the first need; kept here from then on.
    std::optional<settings::RecordFolderSettings> read_;
    std::string computerName_;
    // Why the last copy could not be published, until the player is told or one is.
    std::mutex failureMutex_;
    std::optional<std::string> publishingFailure_;
    // Last: its thread stops before the rest goes.
    PacedWork publishing_{PublishingPeriod};
};

} // namespace zorvel
