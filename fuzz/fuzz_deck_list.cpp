// Any bytes as a deck list (any line breaks, encodings, blank lines): a loaded deck, or a
// failure that changes nothing, and the lists stay consistent.
#include "base/Errors.h"
#include "base/WrappingInt.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/DeckRows.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvel;
    DeckTracker deck;
    try {
        loadDeckList(deck, std::string_view(reinterpret_cast<const char*>(data), size),
                     nameMarksHq);
    } catch (const DeckListError&) {
        // A failed load changes nothing.
        if (deck.FullDeck.count() + deck.DeckList.count() + deck.AuditList.count() != 0 ||
            deck.DeckTotal != 0 || deck.CardsLeft != 0)
            std::abort();
        return 0;
    }
    for (int row = 0; row < deck.DeckList.count(); ++row) {
        const TDeck& entry = deck.DeckList.entry(row);
        if (entry.Count == 0 || deck.DeckList.text(row) != rowText(entry.CardName, entry.Count) ||
            entry.CardName.size() > 255)
            std::abort();
    }
    // Drawing cards and returning every drawn row leaves the counter where the auto-draw
    // found it, plus the rows it drew.
    if (deck.AuditList.count() > 2000)
        return 0;
    const std::int32_t expected = wrappingAdd(deck.CardsLeft, deck.AuditList.count());
    // Every name stays findable and every row's text says its count, whatever order the
    // rows came to stand in.
    auto consistent = [](const RowList& list) {
        for (int row = 0; row < list.count(); ++row) {
            const TDeck& entry = list.entry(row);
            if (list.text(row) != rowText(entry.CardName, entry.Count) ||
                list.findName(entry.CardName) < 0)
                return false;
        }
        return true;
    };
    int drawn = 0;
    while (deck.DeckList.count() > 0 && drawn < 1000) {
        deck.DeckList.setSelected(drawn % deck.DeckList.count());
        deck.drawSelected();
        ++drawn;
        if (!consistent(deck.DeckList))
            std::abort();
    }
    while (deck.AuditList.count() > 0) {
        deck.AuditList.setSelected(deck.AuditList.count() - 1);
        deck.returnSelected();
        if (!consistent(deck.DeckList))
            std::abort();
    }
    if (deck.CardsLeft != expected)
        std::abort();
    return 0;
}
