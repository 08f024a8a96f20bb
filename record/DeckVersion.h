#pragma once

#include "deck/RowList.h"

#include <string>

namespace zorvel::record {

// One version of a deck list, as the reader understood it: its cards and counts in one text,
// a line "count name" for each card in the order of the names' bytes. Two lists that differ only
// in line order, line ends or repeated lines for one card give the same text.
std::string deckListText(const RowList& loadedDeck);

// A stable name for that version: 16 hexadecimal digits of a 64-bit FNV-1a digest of the text.
std::string deckVersion(const std::string& listText);

} // namespace zorvel::record
