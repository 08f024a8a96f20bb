/*
 * Keeps the entries of a list and their texts in agreement: a changed count also rewrites the
 * row's text through rowText. AdjustDeck only looks the name up and leaves the arithmetic to
 * adjustDeckRow, which a caller that already knows the row can use directly.
 */
#include "deck/DeckRows.h"

#include "base/WrappingInt.h"

#include <utility>
#include <vector>

namespace zorvel {

std::string rowText(std::string_view name, std::int32_t count) {
    std::string text(name);
    // A count of 3 turns "Forest" into "Forest  (3)", while 1 and -3 both leave it bare.
    if (count >= 2) {
        text += "  (";
        text += std::to_string(count);
        text += ')';
    }
    return text;
}

void AddToDeck(RowList& list, std::string_view name, std::int32_t count) {
    list.add(rowText(name, count), std::make_unique<TDeck>(std::string(name), count));
}

void AdjustDeck(RowList& list, std::string_view name, std::int32_t delta) {
    const int row = list.findName(name);
    if (row < 0) {
        if (delta > 0)
            AddToDeck(list, name, delta);
        return;
    }
    adjustDeckRow(list, row, delta);
}

void adjustDeckRow(RowList& list, int row, std::int32_t delta) {
    TDeck& entry = list.entry(row);
    const std::int32_t newCount = wrappingAdd(entry.Count, delta);
    // With 1 copy and a delta of -1 the row goes, and `entry` with it, hence the return before any
    // count or text is set.
    if (newCount == 0) {
        DeleteCard(list, row);
        return;
    }
    entry.Count = newCount;
    list.setText(row, rowText(entry.CardName, newCount));
}

void DeleteCard(RowList& list, int index) {
    list.remove(index);
}

void ClearDeck(RowList& list) {
    list.clear();
}

void CopyDeck(const RowList& source, RowList& destination) {
    ClearDeck(destination);
    std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> rows;
    rows.reserve(static_cast<size_t>(source.count()));
    for (int i = 0; i < source.count(); ++i) {
        const TDeck& entry = source.entry(i);
        rows.emplace_back(rowText(entry.CardName, entry.Count),
                          std::make_unique<TDeck>(entry.CardName, entry.Count));
    }
    destination.addAll(std::move(rows));
}

} // namespace zorvel
