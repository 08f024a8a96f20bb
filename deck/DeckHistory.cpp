/*
 * Keeps the player's changes to a deck as steps in two stacks, and moves a step from one to the
 * other at each undo or redo. A drawn or returned card is a Move, a few facts noted before the
 * change; the other kinds hold state that is swapped with the deck, so one swap serves both
 * directions. A Move's row numbers fit only the deck as it stood around that move, so changes to
 * the lists have to come through here and be taken back in reverse order. A new change empties the
 * redo stack.
 */
#include "deck/DeckHistory.h"

#include "base/WrappingInt.h"
#include "deck/DeckRows.h"

#include <utility>

namespace zorvel {
namespace {

// A negative answer becomes no value, so that an absent row cannot be mistaken for a row number.
std::optional<int> rowOf(const RowList& list, const std::string& name) {
    const int row = list.findName(name);
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

// Puts a deck list row back as it stood before a change.
void restoreRow(RowList& list, const std::string& name, const std::optional<int>& before,
                const std::optional<int>& after, std::int32_t countBefore) {
    // A count drawn from 3 to 2 is set back in place. A row that a return added has only `after`
    // and is removed; a row that went with its last copy has only `before` and is inserted again
    // at its old place.
    if (before && after) {
        list.entry(*after).Count = countBefore;
        list.setText(*after, rowText(name, countBefore));
    } else if (after) {
        list.remove(*after);
    } else if (before) {
        list.insertAt(*before, rowText(name, countBefore),
                      std::make_unique<TDeck>(name, countBefore));
    }
}

} // namespace

// Has to run before the change, as it reads the selections and counts that the change replaces.
// The list the card comes from must have a selected row, which draw and returnCard check first.
DeckHistory::Move DeckHistory::moveOf(const DeckTracker& deck, bool draw) {
    Move move{draw, {}, 0, {}, deck.DeckList.selected(), deck.AuditList.selected()};
    if (draw) {
        const TDeck& card = deck.DeckList.entry(deck.DeckList.selected());
        move.deckRow.name = card.CardName;
        // The draw is taken to append its row: with 5 rows drawn, the new one is row 5, and
        // takeBack removes that number.
        move.drawnRow = deck.AuditList.count();
    } else {
        move.drawnRow = deck.AuditList.selected();
        move.deckRow.name = deck.AuditList.entry(move.drawnRow).CardName;
        // Kept because the row disappears with the return; takeBack inserts this text again as it
        // was.
        move.drawnText = deck.AuditList.text(move.drawnRow);
    }
    // A draw takes the selected row, the card's only row in the deck list.
    move.deckRow.before =
        draw ? std::optional(deck.DeckList.selected()) : rowOf(deck.DeckList, move.deckRow.name);
    if (move.deckRow.before)
        move.deckRow.countBefore = deck.DeckList.entry(*move.deckRow.before).Count;
    return move;
}

void DeckHistory::draw(DeckTracker& deck) {
    if (deck.DeckList.selected() < 0)
        return;
    Move move = moveOf(deck, true);
    deck.drawSelected();
    // The row stays where it was, or goes with its last copy.
    const int row = *move.deckRow.before;
    // Once the last copy is gone, the next card has moved up into this row, or the row is past the
    // end. Hence both tests, and `after` stays empty.
    if (row < deck.DeckList.count() && deck.DeckList.entry(row).CardName == move.deckRow.name)
        move.deckRow.after = row;
    record(std::move(move));
}

void DeckHistory::returnCard(DeckTracker& deck) {
    if (deck.AuditList.selected() < 0)
        return;
    Move move = moveOf(deck, false);
    deck.returnSelected();
    // Looked up after the return, which may have added a row for the card.
    move.deckRow.after = rowOf(deck.DeckList, move.deckRow.name);
    record(std::move(move));
}

void DeckHistory::reset(DeckTracker& deck, const std::function<void()>& restore,
                        std::uint64_t result) {
    auto before = std::make_unique<DeckTracker>();
    // The deck as loaded does not change at a reset: the two lists and the game's start are all
    // there is to keep.
    before->DeckList.copyExactly(deck.DeckList);
    before->AuditList.copyExactly(deck.AuditList);
    before->DeckTotal = deck.DeckTotal;
    before->CardsLeft = deck.CardsLeft;
    before->GameStarted = deck.GameStarted;
    before->GroupsAtStart = deck.GroupsAtStart;
    before->Opponent = deck.Opponent;
    before->WentFirst = deck.WentFirst;
    // The fields copied above are those that exchange swaps when withFullDeck is false. A field
    // added to one place belongs in the other too, or an undo loses its value.
    Whole whole{std::move(before), false};
    whole.result = result;
    try {
        restore();
    } catch (...) {
        // The lists were restored before the failure: that much can be taken back.
        recordKept(std::move(whole), deck);
        throw;
    }
    recordKept(std::move(whole), deck);
}

// Takes ownership of the replaced deck, which must not be null because its text is measured at
// once. The deck in play is only measured.
void DeckHistory::loaded(std::unique_ptr<DeckTracker> previous, const DeckTracker& deck) {
    recordKept(Whole{std::move(previous), true}, deck);
}

void DeckHistory::changeGroups(DeckTracker& deck, const std::function<void()>& change) {
    // Copied before the change runs and compared afterwards: a change that alters nothing adds no
    // step and leaves the redo steps alone.
    Plan before{deck.Groups, deck.GroupsAtStart, deck.CurrentGroup};
    change();
    if (before.groups == deck.Groups && before.groupsAtStart == deck.GroupsAtStart &&
        before.currentGroup == deck.CurrentGroup)
        return;
    recordKept(std::move(before), deck);
}

void DeckHistory::changeOpponent(DeckTracker& deck, std::string opponent, WentFirst wentFirst) {
    if (opponent == deck.Opponent && wentFirst == deck.WentFirst)
        return;
    // Given in, and once exchanged, the step holds the two before the change.
    Opponent step{std::move(opponent), wentFirst};
    exchange(deck, step);
    record(std::move(step));
}

// Searches from the newest step: a reset followed by a group change is still the start, while a
// reset, a draw and then a group change is not.
bool DeckHistory::atGameStart() const {
    // Changes of the groups or the opponent are no play: the steps before them tell.
    for (auto step = done_.rbegin(); step != done_.rend(); ++step)
        if (std::holds_alternative<Move>(*step) || std::holds_alternative<Whole>(*step))
            return std::holds_alternative<Whole>(*step);
    // No move and no whole deck among the kept steps, as in an empty history, also answers no.
    return false;
}

void DeckHistory::exchange(DeckTracker& deck, Whole& whole) {
    if (whole.withFullDeck) {
        deck.swapDeckWith(*whole.deck);
        return;
    }
    deck.DeckList.swapRows(whole.deck->DeckList);
    deck.AuditList.swapRows(whole.deck->AuditList);
    std::swap(deck.DeckTotal, whole.deck->DeckTotal);
    std::swap(deck.CardsLeft, whole.deck->CardsLeft);
    std::swap(deck.GameStarted, whole.deck->GameStarted);
    std::swap(deck.GroupsAtStart, whole.deck->GroupsAtStart);
    deck.Opponent.swap(whole.deck->Opponent);
    std::swap(deck.WentFirst, whole.deck->WentFirst);
    whole.bytes = whole.deck->textBytes();
}

void DeckHistory::exchange(DeckTracker& deck, Plan& plan) {
    std::swap(deck.Groups, plan.groups);
    std::swap(deck.GroupsAtStart, plan.groupsAtStart);
    std::swap(deck.CurrentGroup, plan.currentGroup);
    // The step now holds the other groups, whose names may be longer or shorter, so its bytes are
    // counted again.
    plan.bytes = plan.groups.textBytes() + plan.groupsAtStart.textBytes();
}

void DeckHistory::exchange(DeckTracker& deck, Opponent& opponent) {
    deck.Opponent.swap(opponent.opponent);
    std::swap(deck.WentFirst, opponent.wentFirst);
}

// Not for a Move, on which the last std::get would throw; undo and redo handle that kind before
// coming here.
void DeckHistory::exchange(DeckTracker& deck, Step& step) {
    if (auto* whole = std::get_if<Whole>(&step))
        exchange(deck, *whole);
    else if (auto* plan = std::get_if<Plan>(&step))
        exchange(deck, *plan);
    else
        exchange(deck, std::get<Opponent>(step));
}

// Undoing the draw of one of 2 copies in deck row 3, with 5 cards drawn before it, removes drawn
// row 5, adds 1 to CardsLeft and sets row 3 back to 2.
void DeckHistory::takeBack(DeckTracker& deck, const Move& move) {
    const RowChange& row = move.deckRow;
    if (move.draw) {
        deck.AuditList.remove(move.drawnRow);
        deck.CardsLeft = wrappingAdd(deck.CardsLeft, 1);
    } else {
        deck.AuditList.insertAt(move.drawnRow, move.drawnText,
                                std::make_unique<TDeck>(row.name, 1));
        deck.CardsLeft = wrappingSub(deck.CardsLeft, 1);
    }
    restoreRow(deck.DeckList, row.name, row.before, row.after, row.countBefore);
    // Set last, because the saved numbers belong to the lists before the move: a selected row that
    // went with its last copy exists again only now.
    deck.DeckList.setSelected(move.deckSelected);
    deck.AuditList.setSelected(move.drawnSelected);
}

// Repeats the action from the saved selections instead of keeping a state after it. It calls the
// deck directly, since draw and returnCard would record a new step and clear the redo stack.
void DeckHistory::doAgain(DeckTracker& deck, const Move& move) {
    deck.DeckList.setSelected(move.deckSelected);
    deck.AuditList.setSelected(move.drawnSelected);
    if (move.draw)
        deck.drawSelected();
    else
        deck.returnSelected();
}

// 0 means either nothing to undo or a step without a result; canUndo tells the two apart.
std::uint64_t DeckHistory::undo(DeckTracker& deck) {
    if (done_.empty())
        return 0;
    Step step = std::move(done_.back());
    done_.pop_back();
    if (auto* move = std::get_if<Move>(&step))
        takeBack(deck, *move);
    else
        exchange(deck, step);
    undone_.push_back(std::move(step));
    // Read from the stack, as `step` has been moved from.
    return resultOf(undone_.back());
}

std::uint64_t DeckHistory::redo(DeckTracker& deck) {
    if (undone_.empty())
        return 0;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    if (auto* move = std::get_if<Move>(&step))
        doAgain(deck, *move);
    else
        exchange(deck, step);
    // Pushed directly: record would clear the steps still waiting to be redone.
    done_.push_back(std::move(step));
    return resultOf(done_.back());
}

std::uint64_t DeckHistory::resultOf(const Step& step) {
    const auto* whole = std::get_if<Whole>(&step);
    return whole != nullptr ? whole->result : 0;
}

void DeckHistory::record(Step step) {
    done_.push_back(std::move(step));
    // The undone steps describe a deck that this change has replaced, so their rows and swaps no
    // longer fit.
    undone_.clear();
    // Undo and redo only pass steps between the stacks, so holding the count here bounds both
    // together.
    while (done_.size() > MaxSteps)
        done_.pop_front();
}

// A whole deck or the groups are kept only while they, the decks and groups kept before them
// and the deck in play stay within the bound: older changes go first, and a deck too large to
// keep beside the one in play goes at once.
void DeckHistory::recordKept(Step step, const DeckTracker& deck) {
    record(std::move(step));
    const std::size_t inPlay = deck.textBytes();
    // With 40 MiB in play, a new step of 30 MiB exceeds the 64 MiB and goes as well. Steps leave
    // from the oldest whatever their kind, since a gap would break the reverse order; the redo
    // stack is already empty here.
    while (!done_.empty() && inPlay + keptBytes() > MaxKeptBytes)
        done_.pop_front();
}

// Adds the sizes noted in the steps instead of walking their lists; moves and opponents count for
// nothing.
std::size_t DeckHistory::keptBytes() const {
    std::size_t bytes = 0;
    for (const auto* steps : {&done_, &undone_})
        for (const Step& step : *steps)
            if (const auto* whole = std::get_if<Whole>(&step))
                bytes += whole->bytes;
            else if (const auto* plan = std::get_if<Plan>(&step))
                bytes += plan->bytes;
    return bytes;
}

} // namespace zorvel
