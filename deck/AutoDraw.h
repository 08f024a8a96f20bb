#pragma once

#include "deck/DeckTracker.h"

#include <functional>
#include <string>
#include <vector>

namespace zorvel {

// The rule that tells a start-of-game card by its name.
using StartCardRule = std::function<bool(const std::string& cardName)>;

// Whether the name holds the letters HQ in either case: the rule without statistics.
bool nameMarksHq(const std::string& cardName);

// Moves every copy of the start-of-game cards from the deck list to the drawn list. The rule is
// asked of every card before the first move, so a rule that raises leaves the lists and the
// counters untouched.
void DrawTopDeck(DeckTracker& deck, const StartCardRule& isStartCard);

// A game's drawn cards, which begin with the start-of-game cards the auto-draw gave it, with the
// cards drawn during play first and the start-of-game cards after them. Only the leading cards
// that the rule tells are taken as the auto-draw's: one drawn later stays where it was drawn.
// The turns of a game gone: its drawn cards after the leading ones the rule takes for the
// auto-draw's.
std::int32_t drawnInPlay(const RowList& drawn, const StartCardRule& isStartCard);

std::vector<std::string> drawnInPlayFirst(const std::vector<std::string>& drawn,
                                          const StartCardRule& isStartCard);

} // namespace zorvel
