#include "deck/DeckHistory.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/DeckRows.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

// Everything that undo must bring back exactly.
struct State {
    Texts full, deckRows, drawnRows;
    int deckSelected, drawnSelected;
    std::int32_t total, left;
    std::string opponent;
    WentFirst wentFirst;
    bool operator==(const State&) const = default;
};

State stateOf(const DeckTracker& deck) {
    return {texts(deck.FullDeck),
            texts(deck.DeckList),
            texts(deck.AuditList),
            deck.DeckList.selected(),
            deck.AuditList.selected(),
            deck.DeckTotal,
            deck.CardsLeft,
            deck.Opponent,
            deck.WentFirst};
}

// Beyond a player's limits too: the history's own bound is what is tried here.
void load(DeckTracker& deck, DeckHistory& history, const std::string& list) {
    constexpr DeckListLimits unlimited{UINT64_MAX, SIZE_MAX};
    history.loaded(loadDeckList(deck, list, nameMarksHq, unlimited), deck);
}

class DeckHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { load(deck, history, "2 Alpha\n1 Beta\n1 Vanta HQ\n1 Gamma\n"); }
    DeckTracker deck;
    DeckHistory history;
};

TEST_F(DeckHistoryTest, EveryKindOfChangeComesBackExactlyAndGoesAgain) {
    DeckHistory steps;                            // the load of the fixture stays out of it
    std::vector<std::pair<State, State>> changes; // before and after each
    auto change = [&](const std::function<void()>& select, const std::function<void()>& act) {
        select();
        const State before = stateOf(deck);
        act();
        changes.emplace_back(before, stateOf(deck));
    };
    // Beta's last copy: its row goes. Alpha (2): its count changes in place.
    change([&] { deck.DeckList.setSelected(1); }, [&] { steps.draw(deck); });
    change([&] { deck.DeckList.setSelected(0); }, [&] { steps.draw(deck); });
    // Beta comes back as a new row; then the HQ.
    change([&] { deck.AuditList.setSelected(1); }, [&] { steps.returnCard(deck); });
    change([&] { deck.AuditList.setSelected(0); }, [&] { steps.returnCard(deck); });
    // The opponent named, then who went first; a new game starts with neither.
    change([] {}, [&] { steps.changeOpponent(deck, "Swarm", WentFirst::NotSaid); });
    change([] {}, [&] { steps.changeOpponent(deck, "Swarm", WentFirst::Opponent); });
    change([] {},
           [&] {
               steps.reset(deck, [&] {
                   deck.Opponent.clear();
                   deck.WentFirst = WentFirst::NotSaid;
                   deck.restoreLoadedDeck();
                   DrawTopDeck(deck, nameMarksHq);
               });
           });
    change([] {}, [&] { steps.changeOpponent(deck, "Ravens", WentFirst::Player); });
    change([] {}, [&] { load(deck, steps, "3 Delta\n"); });

    for (size_t step = changes.size(); step-- > 0;) {
        ASSERT_TRUE(steps.canUndo());
        steps.undo(deck);
        EXPECT_EQ(stateOf(deck), changes[step].first) << "undoing change " << step;
    }
    EXPECT_FALSE(steps.canUndo());
    for (size_t step = 0; step < changes.size(); ++step) {
        ASSERT_TRUE(steps.canRedo());
        steps.redo(deck);
        EXPECT_EQ(stateOf(deck), changes[step].second) << "redoing change " << step;
    }
    EXPECT_FALSE(steps.canRedo());
}

TEST_F(DeckHistoryTest, ANewChangeForgetsWhatWasUndone) {
    deck.DeckList.setSelected(0);
    history.draw(deck);
    history.undo(deck);
    EXPECT_TRUE(history.canRedo());
    deck.DeckList.setSelected(2);
    history.draw(deck);
    EXPECT_FALSE(history.canRedo());
}

TEST_F(DeckHistoryTest, NothingSelectedIsNoChange) {
    DeckHistory fresh;
    deck.DeckList.setSelected(-1);
    fresh.draw(deck);
    fresh.returnCard(deck);
    // The opponent given again as it stands.
    fresh.changeOpponent(deck, "", WentFirst::NotSaid);
    EXPECT_FALSE(fresh.canUndo());
}

// Naming the opponent is no play: the groups made after it are still the game's plan from its
// start, until a card is drawn.
TEST_F(DeckHistoryTest, TheOpponentGivenLeavesTheGameAtItsStart) {
    history.changeOpponent(deck, "Swarm", WentFirst::Player);
    EXPECT_TRUE(history.atGameStart());
    deck.DeckList.setSelected(0);
    history.draw(deck);
    history.changeOpponent(deck, "Ravens", WentFirst::Player);
    EXPECT_FALSE(history.atGameStart());
}

TEST_F(DeckHistoryTest, AThousandStepsBack) {
    DeckTracker big;
    DeckHistory steps;
    load(big, steps, "1000 Alpha\n");
    big.DeckList.setSelected(0);
    const State start = stateOf(big);
    for (int i = 0; i < 999; ++i) {
        big.DeckList.setSelected(0);
        steps.draw(big);
    }
    for (int i = 0; i < 999; ++i)
        steps.undo(big);
    EXPECT_EQ(stateOf(big), start);
}

TEST(DeckHistoryBoundsTest, HugeDecksAreForgottenOldestFirst) {
    // About 25 MB of row text a deck: the deck in play and one more fit under the bound.
    std::string huge;
    for (int card = 0; card < 100000; ++card)
        huge += "1 Card " + std::to_string(card) + std::string(120, 'x') + "\n";
    DeckTracker deck;
    DeckHistory history;
    for (int i = 0; i < 3; ++i)
        load(deck, history, huge);
    EXPECT_LE(history.keptBytes() + deck.textBytes(), DeckHistory::MaxKeptBytes);
    int undone = 0;
    while (history.canUndo()) {
        history.undo(deck);
        ++undone;
    }
    EXPECT_EQ(undone, 1);
}

// A 61 MB deck list, 250,000 names of 255 bytes, loaded again and again: its deck alone is
// over the bound, so no copy of it is kept, and memory stays that of the deck in play.
TEST(DeckHistoryBoundsTest, ADeckOverTheBoundIsNeverKept) {
    std::string list;
    for (int card = 0; card < 250000; ++card) {
        std::string name = "Card " + std::to_string(card);
        list += "1 " + name + std::string(255 - name.size(), 'x') + "\n";
    }
    ASSERT_GT(list.size(), 61u * 1000 * 1000);
    DeckTracker deck;
    DeckHistory history;
    for (int i = 0; i < 4; ++i) {
        load(deck, history, list);
        EXPECT_EQ(history.keptBytes(), 0u);
        EXPECT_FALSE(history.canUndo());
    }
}

} // namespace
} // namespace zorvel
