/*
 * Changes rows so that each entry's count and the text shown for it stay in step. AdjustDeck finds
 * a row by name and then adds, updates or deletes it, while CopyDeck rebuilds a whole list from
 * the names and counts of another.
 */
#include "deck/DeckOperations.h"

#include "app/WrappingInt.h"

#include <utility>
#include <vector>

namespace zorvel {

std::string rowText(const std::string& name, std::int32_t count) {
    if (count < 2)
        return name;
    return name + "  (" + std::to_string(count) + ")";
}

void AddToDeck(RowList& list, const std::string& name, std::int32_t count) {
    list.add(rowText(name, count), std::make_unique<TDeck>(name, count));
}

void AdjustDeck(RowList& list, const std::string& name, std::int32_t delta) {
    // The name may belong to the entry that is destroyed below.
    const std::string cardName = name;
    const int row = list.findName(cardName);
    if (row < 0) {
        if (delta > 0)
            AddToDeck(list, cardName, delta);
        return;
    }
    TDeck& entry = list.entry(row);
    const std::int32_t newCount = wrappingAdd(entry.Count, delta);
    // Deleting the row destroys `entry`, so nothing may touch it afterwards. A count below 0 is
    // kept, and its row shows the bare name.
    if (newCount == 0) {
        DeleteCard(list, row);
        return;
    }
    entry.Count = newCount;
    list.setText(row, rowText(cardName, newCount));
}

void DeleteCard(RowList& list, int index) {
    list.remove(index);
}

void ClearDeck(RowList& list) {
    list.clear();
}

void CopyDeck(const RowList& source, RowList& destination) {
    // The destination is emptied before the source is read, so the two must be different lists.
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
