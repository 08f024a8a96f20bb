#include "settings/ProgramSettings.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "settings/ZorvelSettings.h"

namespace zorvel::settings {

std::string userSettingsFolder() {
    return files::makersSettingsFolder();
}

std::string userGameFile() {
    const std::string folder = files::programStateFolder();
    return folder.empty() ? folder : folder + "game";
}

ProgramSettings::ProgramSettings(std::string programFolder, std::string userFolder)
    : programFile_(programFolder + settings::FileName), programFolder_(std::move(programFolder)),
      userFolder_(std::move(userFolder)), userFile_(userFolder_ + settings::FileName) {}

// Whether the shared file can be written by one of the ways a write takes: a folder that takes
// the new file, and a file (or a link no one else could have planted) that may be written.
bool ProgramSettings::programFileWritable() const {
    std::call_once(folderAsked_,
                   [this] { folderWritable_ = files::folderWritable(programFolder_); });
    return folderWritable_ && files::mayReplace(programFile_, files::Links::FollowTrusted);
}

std::string ProgramSettings::path() const {
    if (programFileWritable() || userFolder_.empty())
        return programFile_;
    return files::exists(userFile_) ? userFile_ : programFile_;
}

IniSnapshot ProgramSettings::snapshot() const {
    return IniFile(path()).snapshot();
}

std::string ProgramSettings::readText(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    return snapshot().readText(section, key, defaultValue);
}

void ProgramSettings::writeText(const std::string& section, const std::string& key,
                                const std::string& value) {
    writeTexts(section, {{key, value}});
}

void ProgramSettings::writeTexts(const std::string& section, const KeyValues& values) {
    if (programFileWritable() || userFolder_.empty()) {
        IniFile(programFile_).writeTexts(section, values);
        return;
    }
    if (!files::exists(userFile_))
        startUserCopy();
    IniFile(userFile_).writeTexts(section, values);
}

// The copy starts as the program folder's file, so the other tools' lines come along. It is
// there whole or not at all: a crash during the copy leaves no half file to be read from then on.
void ProgramSettings::startUserCopy() const {
    files::createFolders(userFolder_);
    const std::string content =
        files::readWholeFile(programFile_, IniFile::MaxFileBytes).content.value_or(std::string());
    if (!files::createFileWhole(userFile_, content))
        throw WriteError(userFile_);
}

} // namespace zorvel::settings
