#pragma once

#include "deck/DeckTracker.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zorvel {

// The player's changes to the deck, to take back (undo) and do again (redo). A draw or a
// return is kept as the few facts that undo it; a reset or a load as the deck before it; a
// change of the groups or of the opponent as what they were before it. The
// history holds the last MaxSteps changes, and drops its oldest whole decks once they and the
// deck in play hold more than MaxKeptBytes of row text between them, so that huge deck lists
// cannot exhaust memory.
class DeckHistory {
public:
    static constexpr std::size_t MaxSteps = 1000;
    static constexpr std::size_t MaxKeptBytes = 64 * 1024 * 1024;

    // Each change goes through here, so that the history knows how to take it back.
    void draw(DeckTracker& deck);
    void returnCard(DeckTracker& deck);
    // A reset that ends a game with a result carries the result's number (not 0), so that
    // taking the reset back or doing it again can take the result with it.
    void reset(DeckTracker& deck, const std::function<void()>& restore, std::uint64_t result = 0);
    // A load already built the new deck apart: `previous` holds the deck it replaced, `deck`
    // is the deck now in play.
    void loaded(std::unique_ptr<DeckTracker> previous, const DeckTracker& deck);
    // A change of the player's groups (a mark, a name, a need, the current group), made by
    // `change`: kept when it changed any of them, as the groups before it.
    void changeGroups(DeckTracker& deck, const std::function<void()>& change);
    // The opponent's deck kind and who went first, given for the game in play: kept when either
    // changed, as the two before it.
    void changeOpponent(DeckTracker& deck, std::string opponent, WentFirst wentFirst);

    bool canUndo() const { return !done_.empty(); }
    // Whether nothing was drawn or put back since the game in play was loaded or reset (the
    // groups or the opponent may have been given meanwhile).
    bool atGameStart() const;
    // Whether the next undo takes a whole deck (a load or a reset) back.
    bool undoesWholeDeck() const {
        return !done_.empty() && std::holds_alternative<Whole>(done_.back());
    }
    // Whether the next redo brings a whole deck again.
    bool redoesWholeDeck() const {
        return !undone_.empty() && std::holds_alternative<Whole>(undone_.back());
    }
    // Whether the next undo, or the next redo, changes the groups.
    bool undoesGroups() const {
        return !done_.empty() && std::holds_alternative<Plan>(done_.back());
    }
    bool redoesGroups() const {
        return !undone_.empty() && std::holds_alternative<Plan>(undone_.back());
    }
    bool canRedo() const { return !undone_.empty(); }
    // The row text of the whole decks and the groups kept to undo or redo.
    std::size_t keptBytes() const;
    // Each returns the result number of the change it took back or did again, or 0.
    std::uint64_t undo(DeckTracker& deck);
    std::uint64_t redo(DeckTracker& deck);

private:
    // A deck list row before and after a change: in place, added, or gone.
    struct RowChange {
        std::optional<int> before; // where the row stood, if it did
        std::optional<int> after;  // where it stands, if it does
        std::string name;
        std::int32_t countBefore = 0;
    };
    // One copy drawn or returned.
    struct Move {
        bool draw;
        RowChange deckRow;
        int drawnRow; // the drawn list's row that came or went
        std::string drawnText;
        int deckSelected; // the selections before the change
        int drawnSelected;
    };
    // A whole deck: before the change when in `done_`, after it when in `undone_`. A reset
    // keeps the deck as loaded where it is.
    struct Whole {
        std::unique_ptr<DeckTracker> deck;
        bool withFullDeck;
        std::size_t bytes = deck->textBytes();
        std::uint64_t result = 0;
    };
    // The player's groups: before the change when in `done_`, after it when in `undone_`.
    struct Plan {
        CardGroups groups;
        CardGroups groupsAtStart;
        int currentGroup;
        std::size_t bytes = groups.textBytes() + groupsAtStart.textBytes();
    };
    // The opponent of the game in play: before the change when in `done_`, after it when in
    // `undone_`.
    struct Opponent {
        std::string opponent;
        WentFirst wentFirst;
    };
    using Step = std::variant<Move, Whole, Plan, Opponent>;

    static Move moveOf(const DeckTracker& deck, bool draw);
    static void takeBack(DeckTracker& deck, const Move& move);
    static void doAgain(DeckTracker& deck, const Move& move);
    static void exchange(DeckTracker& deck, Whole& whole);
    static void exchange(DeckTracker& deck, Plan& plan);
    static void exchange(DeckTracker& deck, Opponent& opponent);
    static void exchange(DeckTracker& deck, Step& step);
    static std::uint64_t resultOf(const Step& step);
    void record(Step step);
    // A step that keeps text, within the bound.
    void recordKept(Step step, const DeckTracker& deck);

    std::deque<Step> done_;
    std::deque<Step> undone_;
};

} // namespace zorvel
