#pragma once

#include "deck/RowList.h"

#include <cstdint>
#include <string>

namespace zorvel {

// The rows of the deck's lists: the text each row shows, and the only operations that change
// the rows.

// A row's text: the bare name below 2 copies, else the name, "  (", the count and ")".
std::string rowText(std::string_view name, std::int32_t count);

// The only ways in which the deck changes its lists.
void AddToDeck(RowList& list, std::string_view name, std::int32_t count);
void AdjustDeck(RowList& list, std::string_view name, std::int32_t delta);
// AdjustDeck for a row already found: no search of the list's names.
void adjustDeckRow(RowList& list, int row, std::int32_t delta);
void DeleteCard(RowList& list, int index);
void ClearDeck(RowList& list);
void CopyDeck(const RowList& source, RowList& destination);

} // namespace zorvel
