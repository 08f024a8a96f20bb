#pragma once

#include "deck/DeckTracker.h"

#include <functional>
#include <string>

namespace zorvel {

using StartCardTest = std::function<bool(const std::string& cardName)>;

// Whether the name holds the letters HQ in either case: the test without statistics.
bool nameMarksHq(const std::string& cardName);

// Moves every copy of the start-of-game cards from the deck list to the drawn list. All tests
// run before the first move, so a test that raises leaves the lists and counters untouched.
void DrawTopDeck(DeckTracker& deck, const StartCardTest& isStartCard);

} // namespace zorvel
