/*
 * Moves cards between the deck list and the drawn list, one copy per call, and keeps CardsLeft in
 * step with them. Drawing and returning act on the selected row and do nothing without one. The
 * rest resets a deck, exchanges two decks, and produces the text for copying and for the remaining
 * count.
 */
#include "deck/DeckTracker.h"

#include "base/CodePage1252.h"
#include "base/WrappingInt.h"
#include "deck/DeckRows.h"

#include <algorithm>
#include <utility>

namespace zorvel {

std::string opponentName(std::string named) {
    return oneLineName(std::move(named), MaxOpponentLength);
}

void DeckTracker::drawSelected() {
    const int row = DeckList.selected();
    if (row < 0)
        return;
    // The deck list holds each name once: the selected row is the card's row, and nothing needs
    // to look its name up, which in a long list would cost more than the whole draw.
    AddToDeck(AuditList, DeckList.entry(row).CardName, 1);
    adjustDeckRow(DeckList, row, -1);
    CardsLeft = wrappingSub(CardsLeft, 1);
}

void DeckTracker::returnSelected() {
    const int row = AuditList.selected();
    if (row < 0)
        return;
    const std::string name = AuditList.entry(row).CardName;
    AdjustDeck(DeckList, name, 1);
    // Deleting by row removes just the selected copy, since a card drawn twice has a row for each.
    DeleteCard(AuditList, row);
    CardsLeft = wrappingAdd(CardsLeft, 1);
}

void DeckTracker::restoreLoadedDeck() {
    CopyDeck(FullDeck, DeckList);
    ClearDeck(AuditList);
    CardsLeft = DeckTotal;
}

// A field left out here stays behind when a load exchanges decks, as CurrentGroup, ShowingDeck and
// CopyEnabled do; one that belongs to the cards or the game must be listed.
void DeckTracker::swapDeckWith(DeckTracker& other) {
    FullDeck.swapRows(other.FullDeck);
    DeckList.swapRows(other.DeckList);
    AuditList.swapRows(other.AuditList);
    std::swap(DeckTotal, other.DeckTotal);
    std::swap(CardsLeft, other.CardsLeft);
    std::swap(Groups, other.Groups);
    std::swap(GroupsAtStart, other.GroupsAtStart);
    DeckName.swap(other.DeckName);
    std::swap(GameStarted, other.GameStarted);
    Opponent.swap(other.Opponent);
    std::swap(WentFirst, other.WentFirst);
}

void DeckTracker::releaseOver(RowList& list, int hitRow) {
    list.setSelected(hitRow);
    CopyEnabled = list.count() > 0 && list.selected() >= 0;
}

std::string DeckTracker::copyText() const {
    if (ShowingDeck) {
        // The bare name is copied, because the row text of several copies carries the count: a row
        // "Bolt  (3)" gives "Bolt".
        if (DeckList.count() > 0 && DeckList.selected() >= 0)
            return DeckList.entry(DeckList.selected()).CardName;
    } else if (AuditList.count() > 0 && AuditList.selected() >= 0) {
        return AuditList.text(AuditList.selected());
    }
    return {};
}

std::size_t DeckTracker::textBytes() const {
    std::size_t bytes = 0;
    for (const RowList* list : {&FullDeck, &DeckList, &AuditList})
        for (int row = 0; row < list->count(); ++row)
            bytes += list->text(row).size();
    return bytes;
}

std::string DeckTracker::cardsLeftLine() const {
    if (CardsLeft < 1)
        return {};
    return "Cards left in deck: " + std::to_string(CardsLeft);
}

} // namespace zorvel
