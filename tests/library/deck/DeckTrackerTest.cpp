/*
 * Plays on a small loaded deck: cards are drawn, returned, reset, selected and copied, and the
 * tracker's lists and counters are compared after each step. FullDeck holds the deck as loaded,
 * and restoreLoadedDeck fills DeckList from it. drawSelected moves one copy from the selected
 * DeckList row to AuditList, returnSelected moves one back, and both keep CardsLeft in step. Every
 * move depends on a selection made beforehand.
 */
#include "deck/DeckTracker.h"
#include "deck/DeckRows.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <climits>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

class DeckTrackerTest : public ::testing::Test {
protected:
    // FullDeck and DeckTotal have to be complete before restoreLoadedDeck starts the game from
    // them. The cards go in unsorted on purpose: DeckList shows Ember Drake at 0 and Quartz
    // Sentinel at 1, and the tests use those positions.
    void SetUp() override {
        AddToDeck(deck.FullDeck, "Quartz Sentinel", 1);
        AddToDeck(deck.FullDeck, "Ember Drake", 3);
        deck.DeckTotal = 4;
        deck.restoreLoadedDeck();
    }
    // The text must match the whole row, count included, such as "Ember Drake  (3)". Without a
    // match the selection stays as it was; with equal rows the last one is selected.
    void select(RowList& list, const std::string& text) {
        for (int i = 0; i < list.count(); ++i)
            if (list.text(i) == text)
                list.setSelected(i);
    }

    DeckTracker deck;
};

TEST_F(DeckTrackerTest, DrawingOneOfThreeRewritesRowInPlace) {
    select(deck.DeckList, "Ember Drake  (3)");
    deck.drawSelected();
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
    EXPECT_EQ(deck.DeckList.selected(), 0);
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Ember Drake"}));
    EXPECT_EQ(deck.CardsLeft, 3);
}

TEST_F(DeckTrackerTest, DrawingTheOnlyCopyRemovesRow) {
    select(deck.DeckList, "Quartz Sentinel");
    deck.drawSelected();
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (3)"}));
    // The selection goes with the deleted row and does not pass to a neighbour, so another draw
    // needs a new selection.
    EXPECT_EQ(deck.DeckList.selected(), -1);
    EXPECT_EQ(deck.CardsLeft, 3);
}

TEST_F(DeckTrackerTest, NothingSelectedDrawsOrReturnsNothing) {
    deck.drawSelected();
    deck.returnSelected();
    EXPECT_EQ(deck.CardsLeft, 4);
    EXPECT_EQ(deck.AuditList.count(), 0);
}

TEST_F(DeckTrackerTest, ReturningRecreatesMissingRowAtItsPlace) {
    select(deck.DeckList, "Quartz Sentinel");
    deck.drawSelected();
    select(deck.AuditList, "Quartz Sentinel");
    // The row was deleted by the draw, so returning the card has to create it again, and the
    // sorted list puts it back behind Ember Drake.
    deck.returnSelected();
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (3)", "Quartz Sentinel"}));
    EXPECT_EQ(deck.AuditList.count(), 0);
    EXPECT_EQ(deck.AuditList.selected(), -1);
    EXPECT_EQ(deck.CardsLeft, 4);
}

TEST_F(DeckTrackerTest, ReturningOneOfTwoDrawnCopiesAddsToDeckRow) {
    // Two draws take Ember Drake from 3 to 1 and leave two separate drawn rows. Returning the
    // second raises the count to 2 and removes that row alone.
    for (int i = 0; i < 2; ++i) {
        deck.DeckList.setSelected(0);
        deck.drawSelected();
    }
    deck.AuditList.setSelected(1);
    deck.returnSelected();
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Ember Drake"}));
}

TEST_F(DeckTrackerTest, ResetRestoresLoadedDeck) {
    deck.DeckList.setSelected(0);
    deck.drawSelected();
    deck.switchView();
    deck.restoreLoadedDeck();
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (3)", "Quartz Sentinel"}));
    EXPECT_EQ(deck.AuditList.count(), 0);
    EXPECT_EQ(deck.CardsLeft, 4);
    // A reset restores the cards but leaves the view that the player switched to.
    EXPECT_FALSE(deck.ShowingDeck);
}

// This suite has its own name because GoogleTest does not let TEST and TEST_F share one; here no
// SetUp may load a deck.
TEST(DeckTrackerResetTest, BeforeAnyLoadLeavesEmptyLists) {
    DeckTracker deck;
    deck.restoreLoadedDeck();
    EXPECT_EQ(deck.DeckList.count() + deck.AuditList.count(), 0);
    EXPECT_EQ(deck.CardsLeft, 0);
}

TEST_F(DeckTrackerTest, SwitchingViewKeepsListsAndSelections) {
    deck.DeckList.setSelected(1);
    deck.switchView();
    deck.switchView();
    EXPECT_TRUE(deck.ShowingDeck);
    EXPECT_EQ(deck.DeckList.selected(), 1);
    EXPECT_EQ(deck.CardsLeft, 4);
}

TEST_F(DeckTrackerTest, ReleaseSelectsAndSetsCopy) {
    deck.releaseOver(deck.DeckList, 1);
    EXPECT_EQ(deck.DeckList.selected(), 1);
    EXPECT_TRUE(deck.CopyEnabled);
    deck.releaseOver(deck.DeckList, 2); // below the last row: selection stays
    EXPECT_EQ(deck.DeckList.selected(), 1);
    EXPECT_TRUE(deck.CopyEnabled);
    deck.releaseOver(deck.DeckList, -1); // outside the list
    EXPECT_EQ(deck.DeckList.selected(), -1);
    EXPECT_FALSE(deck.CopyEnabled);
    // The same position kept Copy enabled above. CopyEnabled follows the selection, which is now
    // gone, and not the position of the release.
    deck.releaseOver(deck.DeckList, 2);
    EXPECT_FALSE(deck.CopyEnabled);
    deck.releaseOver(deck.AuditList, 0); // empty list
    EXPECT_FALSE(deck.CopyEnabled);
}

TEST_F(DeckTrackerTest, CopyTakesBareNameOfVisibleList) {
    EXPECT_EQ(deck.copyText(), "");
    select(deck.DeckList, "Ember Drake  (3)");
    EXPECT_EQ(deck.copyText(), "Ember Drake");
    deck.drawSelected();
    deck.switchView();
    // Ember Drake is still selected in DeckList, but that list is now hidden, and the visible one
    // has no selection yet.
    EXPECT_EQ(deck.copyText(), "");
    deck.AuditList.setSelected(0);
    EXPECT_EQ(deck.copyText(), "Ember Drake");
}

struct CardsLeftCase {
    std::int32_t cardsLeft;
    const char* line;
};

class CardsLeftLineTest : public ::testing::TestWithParam<CardsLeftCase> {};

TEST_P(CardsLeftLineTest, ShowsNumberFromOneUp) {
    DeckTracker deck;
    deck.CardsLeft = GetParam().cardsLeft;
    EXPECT_EQ(deck.cardsLeftLine(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(ShowCardsLeft, CardsLeftLineTest,
                         ::testing::Values(CardsLeftCase{1, "Cards left in deck: 1"},
                                           CardsLeftCase{60, "Cards left in deck: 60"},
                                           CardsLeftCase{0, ""}, CardsLeftCase{-3, ""},
                                           CardsLeftCase{INT_MAX,
                                                         "Cards left in deck: 2147483647"}));

TEST(DeckTrackerCounterTest, CardsLeftWrapsInsteadOfOverflowing) {
    DeckTracker deck;
    AddToDeck(deck.DeckList, "Ember Drake", 1);
    AddToDeck(deck.AuditList, "Ember Drake", 1);
    // One below INT_MIN wraps to INT_MAX, and one above that wraps back. The counter needs the
    // same care as the row counts, since plain signed arithmetic would be undefined here.
    deck.CardsLeft = INT_MIN;
    deck.DeckList.setSelected(0);
    deck.drawSelected();
    EXPECT_EQ(deck.CardsLeft, INT_MAX);
    deck.AuditList.setSelected(0);
    deck.returnSelected();
    // A drawn row is left, but the first return cleared the selection, so this call does nothing.
    // If it counted, CardsLeft would be INT_MIN + 1.
    deck.returnSelected();
    EXPECT_EQ(deck.CardsLeft, INT_MIN);
}

} // namespace
} // namespace zorvel
