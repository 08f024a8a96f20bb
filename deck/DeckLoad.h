#pragma once

#include "deck/AutoDraw.h"
#include "deck/DeckListReader.h"
#include "deck/DeckTracker.h"
#include "services/BusyPointer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvel {

// What heads a failed load's message, by where the list came from: a file chosen in the open
// dialog, a file handed over from outside (dropped, named on the command line, given by a
// second start), text pasted.
inline constexpr const char* InvalidDeckFileMessage = "The selected file is not a valid deck file.";
inline constexpr const char* InvalidHandedDeckFileMessage =
    "The file given to Zorvel is not a valid deck file.";
inline constexpr const char* InvalidPastedDeckListMessage =
    "The pasted text is not a valid deck list.";

// How large a deck list may be: a player's are held to MaxDeckListBytes and MaxDeckCards.
struct DeckListLimits {
    std::uint64_t bytes = MaxDeckListBytes;
    std::size_t cards = MaxDeckCards;
};

// Merges every line of a deck list (8-bit text) into the empty full deck of `deck` while
// counting the deck total, as AdjustDeck line by line would. Blank lines are skipped; a line
// with no valid count, or more different cards than `maxCards`, raises DeckListError saying so.
void mergeDeckList(DeckTracker& deck, std::string_view content,
                   std::size_t maxCards = MaxDeckCards);

// Reads, checks and auto-draws a whole deck list (the bytes of its file) in a deck of its own,
// then puts that deck in place of the deck in play and returns the deck it replaced. When any
// step fails, DeckListError says why and the deck in play stays exactly as it was; a list over
// the limits is refused before it is read.
std::unique_ptr<DeckTracker> loadDeckList(DeckTracker& deck, std::string_view bytes,
                                          const StartCardRule& isStartCard,
                                          const DeckListLimits& limits = {});

// A load under the busy pointer, from a file the user chose or from pasted text. Returns why
// the load failed, or nothing when the deck was loaded; then `replaced`, when given, receives
// the deck that the load replaced.
std::optional<std::string> loadChosenDeckList(DeckTracker& deck, const std::string& path,
                                              services::BusyPointer& pointer,
                                              const StartCardRule& isStartCard,
                                              std::unique_ptr<DeckTracker>* replaced = nullptr);
std::optional<std::string> loadPastedDeckList(DeckTracker& deck, std::string_view text,
                                              services::BusyPointer& pointer,
                                              const StartCardRule& isStartCard,
                                              std::unique_ptr<DeckTracker>* replaced = nullptr);

} // namespace zorvel
