#pragma once

#include "deck/CardGroups.h"
#include "deck/DeckTracker.h"
#include "game/GameResults.h"
#include "record/GameRecord.h"

#include <string_view>
#include <vector>

namespace zorvel {

// The groups as the record keeps them: UTF-8, by number; those without cards too where the
// player's names and needs are to be kept.
std::vector<record::CardGroup> recordGroupsOf(const CardGroups& groups, bool withEmpty);

// The groups of a deck list file kept with it in the record: taken from it when the list is
// loaded or brought back, and kept into it at each change of them. A change the record cannot
// take yet (its work in the background holds it, or it refuses) stays owed until the next
// chance. A pasted deck's groups last for its game alone.
class RecordedGroups {
public:
    // The name a pasted deck is filed under.
    static constexpr std::string_view PastedDeckName = "Pasted deck";

    // Both outlive the keeper.
    RecordedGroups(DeckTracker& deck, GameResults& results) : deck_(deck), results_(results) {}

    // A deck list file's groups as the record kept them, for the cards it still holds.
    void take();
    // A change of the groups into the record. RecordError when it refuses, said once while it
    // keeps refusing: kept again with the next change, load, undo or exit.
    void changed();
    // The groups of the deck in play into the record, where a change of them is not there yet;
    // a refusal leaves them owed, the player having heard of it at the change.
    void keepOwedQuietly();
    // A whole deck brought back by undo or redo has the groups the record keeps for it now: they
    // may have changed since (the same deck list loaded again and marked). A draw or a return
    // taken back changes no group, and asks the record nothing.
    void follow();

private:
    // Whether the deck in play came from a deck list file, whose groups the record keeps.
    bool belongToRecord() const;
    void keepOwed();

    DeckTracker& deck_;
    GameResults& results_;
    // The groups of the deck in play changed and the record does not have them yet.
    bool owed_ = false;
    // The record refused the groups: said once while it keeps refusing, not at every mark.
    bool failureSaid_ = false;
};

} // namespace zorvel
