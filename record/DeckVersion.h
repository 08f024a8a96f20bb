#pragma once

#include "deck/RowList.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zorvel::record {

// One version of a deck list, as the reader understood it: its cards and counts in one text,
// a line "count name" for each card in the order of the names' bytes. Two lists that differ only
// in line order, line ends or repeated lines for one card give the same text.
std::string deckListText(const RowList& loadedDeck);

// A stable name for that version: 16 hexadecimal digits of a 64-bit FNV-1a digest of the text.
std::string deckVersion(const std::string& listText);

// A list's text, "count name" lines as deckListText writes them, read back into copies by name.
std::map<std::string, std::int64_t> cardsOf(const std::string& listText);

// What the later of two lists' texts has more of, and what it has less of, with the difference
// in copies: "2 Ember Drake".
std::pair<std::vector<std::string>, std::vector<std::string>>
changesBetween(const std::string& before, const std::string& after);

} // namespace zorvel::record
