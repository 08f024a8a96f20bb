/*
 * Tries the automatic draw, which moves the cards picked by a name test from the deck list to the
 * drawn list. The tests put rows straight into a DeckTracker, run DrawTopDeck with a name test,
 * then read both lists and CardsLeft. The helpers nameMarksHq and drawnInPlayFirst are also tried
 * alone on plain strings.
 */
#include "deck/AutoDraw.h"
#include "deck/DeckRows.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

// Skips the parsing of a deck list, so a case can use a count such as -3. CardsLeft is added up by
// hand here, since AddToDeck is handed just the row list.
void fill(DeckTracker& deck, std::initializer_list<std::pair<const char*, std::int32_t>> cards) {
    for (const auto& [name, count] : cards) {
        AddToDeck(deck.DeckList, name, count);
        deck.CardsLeft += count;
    }
}

TEST(NameTestTest, HqAnywhereInEitherCase) {
    EXPECT_TRUE(nameMarksHq("Beta HQ"));
    EXPECT_TRUE(nameMarksHq("Omega hq"));
    // The two letters count inside a word too, as in "Arc-hq-uest"; in "Headquarters" they are not
    // adjacent.
    EXPECT_TRUE(nameMarksHq("Archquest"));
    EXPECT_TRUE(nameMarksHq("hQ"));
    EXPECT_FALSE(nameMarksHq("Headquarters"));
    EXPECT_FALSE(nameMarksHq("H"));
    EXPECT_FALSE(nameMarksHq(""));
}

TEST(DrawTopDeckTest, NameTestMovesEveryCopyInListOrder) {
    DeckTracker deck;
    fill(deck, {{"Alpha", 3}, {"Beta HQ", 1}, {"Delta", 2}, {"Omega hq", 2}});
    DrawTopDeck(deck, nameMarksHq);
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Alpha  (3)", "Delta  (2)"}));
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Beta HQ", "Omega hq", "Omega hq"}));
    // 8 cards less the 3 moved copies; the drawn list gets one row a copy, without a count.
    EXPECT_EQ(deck.CardsLeft, 5);
}

// The start-of-game cards lead a game's drawn list; a start card drawn again in play stays
// among the play's cards.
TEST(DrawnInPlayFirstTest, TheAutoDrawsCardsGoLast) {
    using Names = std::vector<std::string>;
    // Just the leading run of matching names moves to the end. Alpha stops the run, so the later
    // "Omega hq" keeps its place.
    EXPECT_EQ(drawnInPlayFirst({"Beta HQ", "Omega hq", "Alpha", "Delta", "Omega hq"}, nameMarksHq),
              (Names{"Alpha", "Delta", "Omega hq", "Beta HQ", "Omega hq"}));
    EXPECT_EQ(drawnInPlayFirst({"Alpha", "Beta HQ"}, nameMarksHq), (Names{"Alpha", "Beta HQ"}));
    EXPECT_EQ(drawnInPlayFirst({"Beta HQ"}, nameMarksHq), (Names{"Beta HQ"}));
    EXPECT_EQ(drawnInPlayFirst({}, nameMarksHq), Names{});
}

TEST(DrawTopDeckTest, AdjacentAndAllRowsSelected) {
    DeckTracker deck;
    // Removing a row shifts the next one into its place, so a walk that then stepped on would miss
    // "B HQ".
    fill(deck, {{"A HQ", 1}, {"B HQ", 2}, {"C HQ", 1}});
    DrawTopDeck(deck, nameMarksHq);
    EXPECT_EQ(deck.DeckList.count(), 0);
    EXPECT_EQ(texts(deck.AuditList), (Texts{"A HQ", "B HQ", "B HQ", "C HQ"}));
    EXPECT_EQ(deck.CardsLeft, 0);
}

TEST(DrawTopDeckTest, NegativeCountRaisesCardsLeftAndGoes) {
    DeckTracker deck;
    // CardsLeft starts at 2 - 3 = -1; taking off the row's -3 gives 2, and no copy is drawn.
    fill(deck, {{"Alpha", 2}, {"Odd HQ", -3}});
    DrawTopDeck(deck, nameMarksHq);
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Alpha  (2)"}));
    EXPECT_EQ(deck.AuditList.count(), 0);
    EXPECT_EQ(deck.CardsLeft, 2);
}

TEST(DrawTopDeckTest, EmptyDeckListAsksNothing) {
    DeckTracker deck;
    int asked = 0;
    DrawTopDeck(deck, [&](const std::string&) { return ++asked, true; });
    EXPECT_EQ(asked, 0);
}

TEST(DrawTopDeckTest, EveryTestRunsBeforeTheFirstMove) {
    DeckTracker deck;
    fill(deck, {{"Alpha HQ", 1}, {"Beta", 1}, {"Gamma", 1}});
    std::vector<int> auditRowsSeen;
    DrawTopDeck(deck, [&](const std::string& name) {
        auditRowsSeen.push_back(deck.AuditList.count());
        return name == "Alpha HQ" || name == "Gamma";
    });
    // Had Alpha HQ moved as soon as it was picked, the later calls would have seen 1.
    EXPECT_EQ(auditRowsSeen, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Beta"}));
}

TEST(DrawTopDeckTest, FailingTestLeavesEverythingAsItWas) {
    DeckTracker deck;
    fill(deck, {{"Alpha HQ", 1}, {"Beta", 1}});
    EXPECT_THROW(DrawTopDeck(deck,
                             [](const std::string& name) {
                                 // Alpha HQ has already been accepted when this throws, so a draw
                                 // that moved rows while asking would leave the deck half changed.
                                 if (name == "Beta")
                                     throw std::runtime_error("File not found");
                                 return true;
                             }),
                 std::runtime_error);
    EXPECT_EQ(deck.DeckList.count(), 2);
    EXPECT_EQ(deck.AuditList.count(), 0);
    EXPECT_EQ(deck.CardsLeft, 2);
}

} // namespace
} // namespace zorvel
