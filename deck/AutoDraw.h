#pragma once

#include "deck/DeckTracker.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvel {

using StartCardTest = std::function<bool(const std::string& cardName)>;

// Whether the name holds the letters HQ in either case: the test without statistics.
bool nameMarksHq(const std::string& cardName);

// Moves every copy of the start-of-game cards from the deck list to the drawn list. All tests
// run before the first move, so a test that raises leaves the lists and counters untouched.
void DrawTopDeck(DeckTracker& deck, const StartCardTest& isStartCard);

// A game's drawn cards, which begin with the start-of-game cards the auto-draw gave it, with the
// cards drawn during play first and the start-of-game cards after them. Only the leading cards
// that pass the test are taken as the auto-draw's: one drawn later stays where it was drawn.
// The turns of a game gone: its drawn cards after the leading ones the test takes for the
// auto-draw's.
std::int32_t drawnInPlay(const RowList& drawn, const StartCardTest& isStartCard);

std::vector<std::string> drawnInPlayFirst(const std::vector<std::string>& drawn,
                                          const StartCardTest& isStartCard);

} // namespace zorvel
