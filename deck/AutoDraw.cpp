#include "deck/AutoDraw.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "base/Errors.h"
#include "base/WrappingInt.h"
#include "deck/DeckRows.h"

#include <vector>

namespace zorvel {
namespace {

// One drawn row per copy: a deck list can claim billions of copies of an HQ card, which no
// game has; past this the auto-draw refuses instead of exhausting memory.
constexpr long long MaxDrawnCopies = 10000;

} // namespace

bool nameMarksHq(const std::string& cardName) {
    return caselessContains(cardName, "hq");
}

void DrawTopDeck(DeckTracker& deck, const StartCardRule& isStartCard) {
    RowList& deckList = deck.DeckList;
    if (deckList.count() == 0)
        return;

    std::vector<int> selected;
    long long drawnCopies = 0;
    for (int row = 0; row < deckList.count(); ++row) {
        if (isStartCard(deckList.entry(row).CardName)) {
            selected.push_back(row);
            if (deckList.entry(row).Count > 0)
                drawnCopies += deckList.entry(row).Count;
        }
    }
    if (drawnCopies > MaxDrawnCopies)
        throw ZorvelError("Too many start-of-game cards to draw");

    // Every copy of a selected card goes, so each of their rows would reach a count of 0 and
    // be deleted; they are deleted together, in one pass over the list.
    for (int row : selected) {
        const TDeck& card = deckList.entry(row);
        for (std::int32_t i = 0; i < card.Count; ++i)
            AddToDeck(deck.AuditList, card.CardName, 1);
        deck.CardsLeft = wrappingSub(deck.CardsLeft, card.Count);
    }
    deckList.removeRows(selected);
}

std::int32_t drawnInPlay(const RowList& drawn, const StartCardRule& isStartCard) {
    int row = 0;
    while (row < drawn.count() && isStartCard(drawn.entry(row).CardName))
        ++row;
    return drawn.count() - row;
}

std::vector<std::string> drawnInPlayFirst(const std::vector<std::string>& drawn,
                                          const StartCardRule& isStartCard) {
    const auto played = std::find_if_not(drawn.begin(), drawn.end(), isStartCard);
    std::vector<std::string> inPlayFirst(played, drawn.end());
    inPlayFirst.insert(inPlayFirst.end(), drawn.begin(), played);
    return inPlayFirst;
}

} // namespace zorvel
