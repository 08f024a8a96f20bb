#pragma once

#include "deck/CardGroups.h"
#include "deck/RowList.h"
#include "deck/WentFirst.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zorvel {

// The longest name of an opponent's deck kind a game holds, in characters (its 8-bit bytes).
inline constexpr std::size_t MaxOpponentLength = 100;
// An opponent's deck kind as the player named it, as a game holds it: one line of at most
// MaxOpponentLength characters, the blanks around it trimmed (oneLineName); empty: none.
std::string opponentName(std::string named);

// The deck of one run: the deck as loaded, the cards still in it, the cards drawn, and the
// counters the player reads. Every list change goes through the deck operations.
class DeckTracker {
public:
    RowList FullDeck{RowList::Order::Unsorted};
    RowList DeckList{RowList::Order::Sorted};
    RowList AuditList{RowList::Order::Unsorted};

    // The player's groups of the deck's cards, counted together. A card stays in its group while
    // its copies are drawn and put back; they go with the deck through undo and redo of a load.
    CardGroups Groups;
    // The groups as they stood when the game in play started: the plan the record files the
    // game under, which a change made during the game does not rewrite.
    CardGroups GroupsAtStart;
    // The group that marks go into, 1 to CardGroups::Count: the player's, it stays through loads.
    int CurrentGroup = 1;
    // A group's cards still in the deck.
    std::int32_t groupLeft(int number) const { return Groups.leftIn(DeckList, number); }
    // A group's cards this game has drawn, the start-of-game cards among them.
    std::int32_t groupDrawn(int number) const { return Groups.drawnIn(AuditList, number); }

    // The game's place in the record: the deck list's name (UTF-8, as the record keeps it),
    // which goes with the deck as loaded, and when the game in play started (seconds since
    // 1970, UTC), which a reset begins anew. Undo and redo bring them back with the cards.
    std::string DeckName;
    std::int64_t GameStarted = 0;
    // Whom the game in play is against, as the player said it: the opponent's deck kind in the
    // player's own words (empty: not said) and who went first. They belong to the game's
    // result: a load or a reset starts a game with neither, and undo and redo bring them back.
    std::string Opponent;
    zorvel::WentFirst WentFirst = zorvel::WentFirst::NotSaid;

    std::int32_t DeckTotal = 0;
    std::int32_t CardsLeft = 0;
    bool ShowingDeck = true;
    bool CopyEnabled = false;

    // Double click on the deck list: one copy of the selected card is drawn.
    void drawSelected();
    // Double click on the drawn list: the selected copy goes back into the deck.
    void returnSelected();
    // The deck as loaded, before the start-of-game cards are drawn again.
    void restoreLoadedDeck();
    void switchView() { ShowingDeck = !ShowingDeck; }
    // Exchanges the lists, counters, groups, place in the record and opponent of two decks; each
    // keeps its view.
    void swapDeckWith(DeckTracker& other);
    // A mouse release over a list at the row the hit test found.
    void releaseOver(RowList& list, int hitRow);
    // What "Copy" puts on the clipboard.
    std::string copyText() const;
    // "Cards left in deck: " and the number from 1 up, else empty.
    std::string cardsLeftLine() const;
    // The bytes of row text in the three lists: what keeping a copy of the deck costs.
    std::size_t textBytes() const;
};

} // namespace zorvel
