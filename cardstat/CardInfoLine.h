#pragma once

#include "cardstat/CardStatFile.h"
#include "deck/DeckTracker.h"

#include <string>

namespace zorvel {

// The information line for the deck list row under the pointer (nullptr: none). In enhanced
// mode the card is looked up in the statistics file; conversion and I/O failures are raised.
std::string cardInformationLine(const TDeck* cardUnderPointer, const DeckTracker& deck,
                                bool enhancedMode, CardStatFile& statistics);

// Type prefix, then costs or productions joined by "/", from a found record.
std::string describeCard(const CardStatRecord& record);

} // namespace zorvel
