/*
 * Gives the panel's switches both as named fields and as enum values, so that code walking a table
 * can reach a field by its value; optionIn alone ties the two together.
 */
#pragma once

namespace zorvel::settings {

// The options of the panel, as one value; how each is stored is the table OptionKeys
// (settings/ZorvelSettings.h).
struct GameOptions {
    bool autocollapse = false;
    bool enhanced = true;
    bool topDeck = true;
    bool popupHelp = true;
    bool oddsTurns = false;
    bool restoreGame = true;
    friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

enum class GameOption { Autocollapse, Enhanced, TopDeck, PopupHelp, OddsTurns, RestoreGame };

inline bool& optionIn(GameOptions& options, GameOption option) {
    switch (option) {
    case GameOption::Autocollapse:
        return options.autocollapse;
    case GameOption::Enhanced:
        return options.enhanced;
    case GameOption::TopDeck:
        return options.topDeck;
    case GameOption::PopupHelp:
        return options.popupHelp;
    case GameOption::OddsTurns:
        return options.oddsTurns;
    // Leaves the switch for the shared return below, so every path gives back a reference.
    case GameOption::RestoreGame:
        break;
    }
    return options.restoreGame;
}

// Taken by value because optionIn wants a changeable object; the caller's options stay untouched.
inline bool optionOf(GameOptions options, GameOption option) {
    return optionIn(options, option);
}

} // namespace zorvel::settings
