#pragma once

#include "settings/SettingsStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvel::settings {

inline constexpr const char* FileName = "QUILLOX.INI";

inline constexpr const char* ZorvelSection = "ZORVEL";
inline constexpr const char* TopKey = "YPos";
inline constexpr const char* LeftKeyRead = "xPos";
inline constexpr const char* LeftKeyWritten = "XPos";
inline constexpr const char* AutocollapseKey = "Autocollapse";
inline constexpr const char* EnhancedKey = "MVEnhanced";
inline constexpr const char* TopdeckKey = "Topdeck";
inline constexpr const char* PopuphelpKey = "Popuphelp";
inline constexpr const char* OddsturnsKey = "Oddsturns";
inline constexpr const char* RestoregameKey = "Restoregame";

inline constexpr const char* DirectoriesSection = "DIRECTORIES";
inline constexpr const char* DeckDirectoryKey = "Deck Directory";

inline constexpr const char* DefaultTop = "122";
inline constexpr const char* DefaultLeft = "265";
inline constexpr const char* DefaultOff = "0";
inline constexpr const char* DefaultOn = "1";

// Stored options compare exactly: only "1" switches Autocollapse on, only "0" switches the
// other three off.
inline bool switchesOn(const std::string& value) {
    return value == "1";
}
inline bool switchesOff(const std::string& value) {
    return value == "0";
}

// The window's place and the four options, as the file holds them.
struct ExitState {
    std::int32_t top;
    std::int32_t left;
    bool autocollapse;
    bool enhanced;
    bool topDeck;
    bool popupHelp;
    bool oddsTurns;
    bool restoreGame;
};

// What the window starts with: the stored state, and the stored positions that are no number
// (top first), for each of which the default stands in.
struct StartState : ExitState {
    std::vector<std::string> badPositions;
};

StartState readStartState(const SettingsStore& store);

// The keys of the exit in their order, in one update of the store: all or none.
void writeExitState(SettingsStore& store, const ExitState& state);

} // namespace zorvel::settings
