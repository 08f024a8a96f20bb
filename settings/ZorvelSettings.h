#pragma once

#include "settings/GameOptions.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvel::settings {

inline constexpr const char* FileName = "QUILLOX.INI";

inline constexpr const char* ZorvelSection = "ZORVEL";
inline constexpr const char* TopKey = "YPos";
inline constexpr const char* LeftKeyRead = "xPos";
inline constexpr const char* LeftKeyWritten = "XPos";

inline constexpr const char* DirectoriesSection = "DIRECTORIES";
inline constexpr const char* DeckDirectoryKey = "Deck Directory";

inline constexpr const char* DefaultTop = "122";
inline constexpr const char* DefaultLeft = "265";
inline constexpr const char* DefaultOff = "0";
inline constexpr const char* DefaultOn = "1";

// Stored options compare exactly: only "1" switches on an option that is off by default, only
// "0" switches off one that is on by default.
inline bool switchesOn(const std::string& value) {
    return value == "1";
}
inline bool switchesOff(const std::string& value) {
    return value == "0";
}

// How each option is stored, in the order the exit writes them: the one place that names
// their keys, for the start's read, the exit's write and the store of a changed option.
struct OptionKey {
    GameOption option;
    const char* key;
    bool onByDefault;
};
inline constexpr OptionKey OptionKeys[] = {
    {GameOption::Autocollapse, "Autocollapse", false},
    {GameOption::Enhanced, "MVEnhanced", true},
    {GameOption::TopDeck, "Topdeck", true},
    {GameOption::PopupHelp, "Popuphelp", true},
    {GameOption::OddsTurns, "Oddsturns", false},
    {GameOption::RestoreGame, "Restoregame", true},
};

// The stored text of an option.
inline const char* storedValue(bool on) {
    return on ? DefaultOn : DefaultOff;
}

// The keys and values of the options that differ between `before` and `now`, in the table's
// order: what a player's change gives the store to write.
SettingsStore::KeyValues changedOptionKeys(const GameOptions& before, const GameOptions& now);

// The window's place and the options, as the file holds them.
struct ExitState {
    std::int32_t top;
    std::int32_t left;
    GameOptions options;
};

// What the window starts with: the stored state, and the stored positions that are no number
// (top first), for each of which the default stands in.
struct StartState : ExitState {
    std::vector<std::string> badPositions;
};

// One read of the store for every key.
StartState readStartState(const SettingsSource& store);

// The keys of the exit in their order, in one update of the store: all or none.
void writeExitState(SettingsStore& store, const ExitState& state);

// Where the Games window stood, and its size, when it was last closed.
struct WindowPlace {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
inline constexpr const char* GamesWindowKeys[] = {"GamesXPos", "GamesYPos", "GamesWidth",
                                                  "GamesHeight"};
// Nothing before the window was first closed, or where a key is no number or a size not
// positive.
std::optional<WindowPlace> readGamesWindowPlace(const SettingsSource& store);
SettingsStore::KeyValues gamesWindowPlaceValues(const WindowPlace& place);

// The folder the record is shared through with the player's other computers (UTF-8, empty for
// none), and this computer's identity there as an earlier Zorvel kept it: the record takes it
// over once (record::RecordFolder::computerId) and keeps its own from then on.
inline constexpr const char* RecordFolderKey = "RecordFolder";
inline constexpr const char* ComputerIdKey = "ComputerId";
struct RecordFolderSettings {
    std::string folder;
    // As the settings hold it, empty where they hold none.
    std::string computerId;
};
RecordFolderSettings readRecordFolderSettings(const SettingsSource& store);

} // namespace zorvel::settings
