/*
 * Ties the record of games to a shared folder: this computer's record goes out as a copy, and the
 * other computers' copies are read into it. The folder setting is read once into `read_`, and the
 * folder in use is built from there, so choose and leave update both `read_` and the settings
 * file. Publishing runs in the background through `publishing_`, and `publishingFailure_`, under
 * its mutex, carries an error back to the next takeInOtherComputers.
 */
#include "game/SharedRecord.h"

#include "base/Files.h"

namespace zorvel {

SharedRecord::SharedRecord(std::string recordFile, GameResults& results,
                           settings::ProgramSettings& settings, OptionsStore& store)
    : recordFile_(std::move(recordFile)), results_(results), settings_(settings), store_(store) {}

const settings::RecordFolderSettings& SharedRecord::settingsRead() {
    if (!read_)
        read_ = settings::readRecordFolderSettings(settings_.snapshot());
    return *read_;
}

std::optional<std::string> SharedRecord::folder() {
    const std::string& folder = settingsRead().folder;
    return folder.empty() ? std::nullopt : std::optional(folder);
}

const std::string& SharedRecord::computerName() {
    if (computerName_.empty()) {
        computerName_ = files::hostName();
        if (computerName_.empty())
            computerName_ = "This computer";
    }
    return computerName_;
}

std::optional<record::RecordFolder> SharedRecord::recordFolder() {
    const settings::RecordFolderSettings& read = settingsRead();
    if (read.folder.empty())
        return std::nullopt;
    return record::RecordFolder(read.folder, {read.computerId, computerName()});
}

std::vector<record::OtherComputer> SharedRecord::otherComputers() {
    return record::RecordFolder::otherComputers(results_.record());
}

void SharedRecord::recordChanged() {
    if (const auto shared = recordFolder())
        publish(*shared);
}

void SharedRecord::publish(const record::RecordFolder& folder) {
    // The job may run later, so it holds its own copies of the folder and path: leaving the folder
    // meanwhile does not redirect it.
    publishing_.ask([this, folder, recordFile = recordFile_] {
        std::optional<std::string> failure;
        try {
            folder.publish(recordFile);
        } catch (const record::RecordError& error) {
            failure = error.what();
        }
        // Success stores an empty value, so a failure followed by a good copy is not reported.
        const std::lock_guard lock(failureMutex_);
        publishingFailure_ = std::move(failure);
    });
}

std::size_t SharedRecord::otherCopies() {
    const auto shared = recordFolder();
    return shared ? shared->otherCopies(results_.record()) : 0;
}

std::vector<std::string> SharedRecord::takeInOtherComputers() {
    // The record is asked for only where a folder is chosen, so a player who shares nothing does
    // not cause it to be opened here.
    return recordFolder() ? takeInOtherComputers(results_.record()) : std::vector<std::string>{};
}

std::vector<std::string> SharedRecord::takeInOtherComputers(record::GameRecord& record) {
    const auto shared = recordFolder();
    if (!shared)
        return {};
    std::vector<std::string> notices = shared->readInto(record);
    // A copy lost since it was made (a crash before the first one, a player's clean-up) is
    // made again.
    if (!files::exists(shared->copyOf(shared->computerId(record))))
        publish(*shared);
    const std::lock_guard lock(failureMutex_);
    // The exchange empties the failure as it is told, so the player hears of it once.
    if (publishingFailure_)
        notices.push_back(*std::exchange(publishingFailure_, std::nullopt));
    return notices;
}

std::vector<std::string> SharedRecord::choose(const std::string& folder) {
    const std::string computerId = settingsRead().computerId;
    // Checked before leave, so a folder that cannot be used throws while the one before is still
    // in force.
    const record::RecordFolder chosen(folder, {computerId, computerName()});
    chosen.check();
    std::vector<std::string> notices = leave();
    // Set before the games are taken in, because takeInOtherComputers finds its folder through
    // `read_`.
    read_ = settings::RecordFolderSettings{folder, computerId};
    // The computer's identity stays with the record: a copied program folder carries none.
    store_.store(settings::ZorvelSection, {{settings::RecordFolderKey, folder}});
    // The record opened first: the copy is made of the record as it stands.
    for (std::string& notice : takeInOtherComputers())
        notices.push_back(std::move(notice));
    publish(chosen);
    return notices;
}

std::vector<std::string> SharedRecord::leave() {
    const auto shared = recordFolder();
    if (!shared)
        return {};
    // A folder gone (a drive taken away) has nothing more to give: what it gave was taken in
    // at each reading.
    bool there = true;
    try {
        shared->check();
    } catch (const record::RecordError&) {
        there = false;
    }
    // A RecordError from the reading below gets out before the folder is cleared, so sharing goes
    // on as it was.
    std::vector<std::string> notices;
    if (there)
        notices = shared->readInto(results_.record());
    // A copy still waiting goes out now, before the folder is forgotten.
    publishing_.flush();
    read_->folder.clear();
    store_.store(settings::ZorvelSection, {{settings::RecordFolderKey, ""}});
    return notices;
}

} // namespace zorvel
