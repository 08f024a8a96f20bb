#pragma once

#include "deck/DeckTracker.h"

#include <cstdint>
#include <string>

namespace zorvel {

// The lines the odds give of the deck in play, `turnsGone` its cards drawn during play.

// The current group's line: its name, then the figures (after its plan in a few characters
// where it is more than "at least"), and the whole sentence, its plan in words, as a screen
// reader hears it.
struct GroupLine {
    std::string name;
    std::string figures;
    std::string spoken;
};

// A deck list row's card over the next turns, with the copies it needs; empty without odds.
std::string rowOddsText(const DeckTracker& deck, int deckRow, std::int32_t turnsGone);
// The current group's cards left and chance next turn; the group has cards.
GroupLine currentGroupLine(const DeckTracker& deck, std::int32_t turnsGone);
// The current group over the next turns, as rowOddsText gives one card's; the group has cards.
std::string currentGroupOddsText(const DeckTracker& deck, std::int32_t turnsGone);

} // namespace zorvel
