#include "settings/ProgramSettings.h"

#include "base/Errors.h"
#include "base/FileDescriptor.h"
#include "base/WholeFile.h"
#include "settings/ZorvelSettings.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace zorvel {

namespace {

// $variable, else $HOME/fallback: a relative path in these variables is to be ignored, by the
// rules that define them.
std::string userFolder(const char* variable, const char* fallback) {
    const char* chosen = std::getenv(variable);
    if (chosen != nullptr && chosen[0] == '/')
        return chosen;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + fallback;
    return {};
}

} // namespace

std::string userSettingsFolder() {
    const std::string folder = userFolder("XDG_CONFIG_HOME", "/.config");
    return folder.empty() ? folder : folder + "/quillox/";
}

std::string userGameFile() {
    const std::string folder = userFolder("XDG_STATE_HOME", "/.local/state");
    return folder.empty() ? folder : folder + "/zorvel/game";
}

ProgramSettings::ProgramSettings(std::string programFolder, std::string userFolder)
    : programFile_(programFolder + settings::FileName), programFolder_(std::move(programFolder)),
      userFolder_(std::move(userFolder)), userFile_(userFolder_ + settings::FileName) {}

bool ProgramSettings::programFolderWritable() const {
    const std::string folder = programFolder_.empty() ? "." : programFolder_;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    return ::access(programFile_.c_str(), F_OK) != 0 || ::access(programFile_.c_str(), W_OK) == 0;
}

std::string ProgramSettings::path() const {
    if (programFolderWritable() || userFolder_.empty())
        return programFile_;
    return ::access(userFile_.c_str(), F_OK) == 0 ? userFile_ : programFile_;
}

std::string ProgramSettings::readText(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    return IniFile(path()).readText(section, key, defaultValue);
}

void ProgramSettings::writeText(const std::string& section, const std::string& key,
                                const std::string& value) {
    writeTexts(section, {{key, value}});
}

void ProgramSettings::writeTexts(const std::string& section, const KeyValues& values) {
    if (programFolderWritable() || userFolder_.empty()) {
        IniFile(programFile_).writeTexts(section, values);
        return;
    }
    if (::access(userFile_.c_str(), F_OK) != 0)
        startUserCopy();
    IniFile(userFile_).writeTexts(section, values);
}

// The copy starts as the program folder's file, so the other tools' lines come along.
void ProgramSettings::startUserCopy() const {
    std::error_code error;
    std::filesystem::create_directories(userFolder_, error);
    const std::string content =
        readWholeFile(programFile_, IniFile::MaxFileBytes).content.value_or(std::string());
    FileDescriptor file(::open(userFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0)
        throw WriteError(userFile_);
    if (!writeAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close()) {
        ::unlink(userFile_.c_str());
        throw WriteError(userFile_);
    }
}

} // namespace zorvel
