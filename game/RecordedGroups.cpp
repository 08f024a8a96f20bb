/*
 * Moves a deck's card groups between the game, which holds Windows-1252 text, and the record,
 * which holds UTF-8. A change sets `owed_`, and keepOwed clears it once the record has the groups;
 * until then follow does not read the record's older groups over them.
 */
#include "game/RecordedGroups.h"

#include "base/CodePage1252.h"

#include <mutex>
#include <utility>

namespace zorvel {

std::vector<record::CardGroup> recordGroupsOf(const CardGroups& groups, bool withEmpty) {
    std::vector<record::CardGroup> kept;
    for (int number = 1; number <= CardGroups::Count; ++number) {
        const CardGroups::Group& group = groups.group(number);
        std::vector<std::string> cards;
        for (const std::string& card : groups.cardsOf(number))
            cards.push_back(utf8From1252(card));
        if (cards.empty() && !withEmpty)
            continue;
        kept.push_back({number, utf8From1252(group.name), group.need, std::move(cards),
                        group.condition, group.deadline});
    }
    return kept;
}

bool RecordedGroups::belongToRecord() const {
    return !deck_.DeckName.empty() && deck_.DeckName != PastedDeckName;
}

void RecordedGroups::take() {
    if (!belongToRecord())
        return;
    std::vector<record::CardGroup> kept;
    try {
        kept = results_.record().deckGroups(deck_.DeckName);
    } catch (const record::RecordError&) {
        // A record that cannot be read says so at its next use; the deck plays with the groups
        // it has meanwhile.
        return;
    }
    // Filled aside and moved in whole, so groups the record does not list start afresh instead of
    // keeping the last deck's cards.
    CardGroups groups;
    for (const record::CardGroup& group : kept) {
        // Text the code page cannot hold is kept as its UTF-8 bytes.
        groups.rename(group.number, utf8To1252(group.name).value_or(group.name));
        groups.setNeed(group.number, group.need);
        groups.setCondition(group.number, group.condition);
        groups.setDeadline(group.number, group.deadline);
        for (const std::string& card : group.cards)
            groups.put(utf8To1252(card).value_or(card), group.number);
    }
    groups.keepOnlyCardsOf(deck_.FullDeck);
    deck_.Groups = std::move(groups);
}

void RecordedGroups::changed() {
    // A change to a deck the record does not keep leaves nothing owed.
    owed_ = belongToRecord();
    try {
        keepOwed();
    } catch (const record::RecordError&) {
        // The first refusal goes on to the caller; later ones are swallowed until a write succeeds
        // and resets the flag.
        if (std::exchange(failureSaid_, true))
            return;
        throw;
    }
}

void RecordedGroups::keepOwed() {
    if (!owed_)
        return;
    // The background's work holds the record: the groups follow once it ends.
    const std::unique_lock writing = results_.recordWork().tryWriting();
    if (!writing)
        return;
    // Empty groups go in too, so a name or need set before any card is marked survives the next
    // load.
    results_.record().keepDeckGroups(deck_.DeckName, recordGroupsOf(deck_.Groups, true));
    owed_ = false;
    failureSaid_ = false;
}

void RecordedGroups::follow() {
    if (!owed_)
        take();
}

void RecordedGroups::keepOwedQuietly() {
    try {
        keepOwed();
    } catch (const record::RecordError&) {
        // The player heard of it at the change; the groups stay owed.
    }
}

} // namespace zorvel
