#pragma once

#include "settings/IniFile.h"
#include "settings/SettingsStore.h"

#include <mutex>
#include <string>

namespace zorvel::settings {

// The per-user folder of the maker's tools (files::makersSettingsFolder), ending in its
// separator; empty where the user has none.
std::string userSettingsFolder();

// Where the game in progress is kept: "game" in the program's state folder
// (files::programStateFolder); empty where the user has none.
std::string userGameFile();

// The settings of the program: "QUILLOX.INI" in the program folder, shared with the other
// tools, whenever that folder can be written. Where it cannot (a system-wide install, another
// user), a per-user copy in the user's settings folder takes its place: started from the
// program folder's file at the first write, and read from then on. The same holds where the
// program folder's file is a link that another user could have planted. Whether the program
// folder takes new files is asked once, at the first read or write.
class ProgramSettings : public SettingsStore {
public:
    ProgramSettings(std::string programFolder, std::string userFolder);
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    std::string readText(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;
    void writeText(const std::string& section, const std::string& key,
                   const std::string& value) override;
    void writeTexts(const std::string& section, const KeyValues& values) override;

    // The file that reads and writes go to now.
    std::string path() const;
    // That file as it is now, read once: for many keys at once.
    IniSnapshot snapshot() const;

private:
    bool programFileWritable() const;
    void startUserCopy() const;

    mutable std::once_flag folderAsked_;
    mutable bool folderWritable_ = false;

    std::string programFile_;
    std::string programFolder_;
    std::string userFolder_;
    std::string userFile_;
};

} // namespace zorvel::settings
