#pragma once

#include "deck/AutoDraw.h"
#include "deck/DeckTracker.h"
#include "services/BusyPointer.h"

#include <functional>
#include <string>
#include <string_view>

namespace zorvel {

inline constexpr const char* InvalidDeckFileMessage = "The selected file is not a valid deck file.";

// Merges every line of a deck list into the emptied full deck while counting the deck total,
// as AdjustDeck line by line would; raises ZorvelError at the first line that is empty or
// carries no valid count, with the lines before it merged.
void mergeDeckList(DeckTracker& deck, std::string_view content);

// Everything the Open button does once the user has confirmed a file and its folder has been
// remembered, through the start-of-game auto-draw. Returns false when the load stopped on a
// failure; what was done by then stays done.
bool loadChosenDeckList(DeckTracker& deck, const std::string& path, BusyPointer& pointer,
                        const StartCardTest& isStartCard);

} // namespace zorvel
