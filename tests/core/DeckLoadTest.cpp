/*
 * Loads deck files into a tracker and checks what is left in its three lists, its two counters and
 * the record of pointer shapes. A load empties lists, merges the file's lines into FullDeck,
 * copies that to DeckList and then draws the marked cards into AuditList. A failure returns false
 * and leaves the state of the step it reached, so the failing tests first seed an earlier deck to
 * show which parts were already replaced.
 */
#include "deck/DeckLoad.h"
#include "base/Errors.h"
#include "deck/AutoDraw.h"
#include "deck/DeckOperations.h"

#include "TempFolder.h"
#include "services/DummyServices.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

// ZORVEL_FIXTURES is a macro holding the folder's path. An empty name gives the decks folder
// itself, which the folder test relies on.
std::string fixture(const std::string& name) {
    return std::string(ZORVEL_FIXTURES) + "/decks/" + name;
}

class DeckLoadTest : public ::testing::Test {
protected:
    // nameMarksHq is the question the auto draw asks about a card's name; the test of a failing
    // auto draw passes its own instead.
    bool load(const std::string& path) {
        return loadChosenDeckList(deck, path, pointer, nameMarksHq);
    }
    // A deck that an earlier load and some play left behind.
    void playEarlierDeck() {
        // Two copies loaded, one still in the deck and one drawn, with counters to match. The
        // values differ from those of an empty tracker, so a test can tell "kept" from "cleared".
        AddToDeck(deck.FullDeck, "Old", 2);
        AddToDeck(deck.DeckList, "Old", 1);
        AddToDeck(deck.AuditList, "Old", 1);
        deck.DeckTotal = 2;
        deck.CardsLeft = 1;
    }

    DeckTracker deck;
    services::DummyServices pointer;
};

TEST_F(DeckLoadTest, MergesCountsCopiesSortedAndAutoDraws) {
    ASSERT_TRUE(load(fixture("merged-duplicate-names.txt")));
    EXPECT_EQ(texts(deck.FullDeck),
              (Texts{"Ember Drake  (3)", "Quartz Sentinel", "Vanta HQ  (3)"}));
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (3)", "Quartz Sentinel"}));
    // Drawn copies get a row each, where the deck lists keep one row with a count. The three HQ
    // copies leave DeckList, so 7 cards become 4 left.
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Vanta HQ", "Vanta HQ", "Vanta HQ"}));
    EXPECT_EQ(deck.DeckTotal, 7);
    EXPECT_EQ(deck.CardsLeft, 4);
    EXPECT_EQ(deck.cardsLeftLine(), "Cards left in deck: 4");
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, NamesDifferingInCaseOrTrailingSpaceStaySeparate) {
    ASSERT_TRUE(load(fixture("names-differ-in-case-and-space.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)", "ember drake", "Ember Drake "}));
}

TEST_F(DeckLoadTest, ZeroAndNegativeCountsAddNoEntryButCount) {
    ASSERT_TRUE(load(fixture("zero-and-negative-counts.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)"}));
    // The counters add up the signed counts as read, while the list drops what falls to zero or
    // below, so a total of 0 can stand beside two listed copies.
    EXPECT_EQ(deck.DeckTotal, 0);
    EXPECT_EQ(deck.CardsLeft, 0);
    EXPECT_EQ(deck.cardsLeftLine(), "");
}

TEST_F(DeckLoadTest, CardThatGoesAndComesBackStandsLast) {
    testing::TempFolder folder;
    // Alpha's row goes when its count reaches 0, and the later line adds a new one behind Beta.
    // The total is 1 + 1 - 1 + 2 + 1 = 4.
    ASSERT_TRUE(load(folder.write("card-goes-and-comes-back.txt",
                                  "1 Alpha\r\n1 Beta\r\n-1 Alpha\r\n2 Alpha\r\n1 Gamma\r\n")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Beta", "Alpha  (2)", "Gamma"}));
    EXPECT_EQ(deck.DeckTotal, 4);
}

TEST_F(DeckLoadTest, EmptyFileLoadsEmptyDeck) {
    playEarlierDeck();
    ASSERT_TRUE(load(fixture("empty.txt")));
    EXPECT_EQ(deck.FullDeck.count() + deck.DeckList.count() + deck.AuditList.count(), 0);
    EXPECT_EQ(deck.DeckTotal, 0);
    EXPECT_EQ(deck.CardsLeft, 0);
}

TEST_F(DeckLoadTest, LineFeedsAloneMakeOneLine) {
    ASSERT_TRUE(load(fixture("line-feeds-only.txt")));
    ASSERT_EQ(deck.FullDeck.count(), 1);
    // With no carriage return the whole file is one line: the first number is the count, and the
    // rest, line feeds included, is the name.
    EXPECT_EQ(deck.FullDeck.entry(0).CardName, "Ember Drake\n1 Quartz Sentinel\n");
}

TEST_F(DeckLoadTest, CtrlZEndsTheFile) {
    ASSERT_TRUE(load(fixture("ctrl-z-ends-file.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
}

// What each stopping point of a failed load leaves behind.
TEST_F(DeckLoadTest, MissingFileFailsLeavingCountersAndDrawnList) {
    playEarlierDeck();
    EXPECT_FALSE(load(fixture("no-such-deck.txt")));
    // The two deck lists are emptied before the file is opened; the drawn list and the counters
    // are replaced only later, so they keep the earlier deck's values.
    EXPECT_EQ(deck.FullDeck.count() + deck.DeckList.count(), 0);
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Old"}));
    EXPECT_EQ(deck.DeckTotal, 2);
    EXPECT_EQ(deck.CardsLeft, 1);
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, FolderInPlaceOfFileFails) {
    EXPECT_FALSE(load(fixture("")));
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, EmptyLastLineFailsAfterMergingTheOthers) {
    playEarlierDeck();
    EXPECT_FALSE(load(fixture("empty-last-line.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
    // DeckList is filled and AuditList cleared only after the last line has been merged, so the
    // first is still empty and the second still holds the old card. Both counters already follow
    // the merged lines.
    EXPECT_EQ(deck.DeckList.count(), 0);
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Old"}));
    EXPECT_EQ(deck.DeckTotal, 3);
    EXPECT_EQ(deck.CardsLeft, 3);
    // A reset then shows the whole deck.
    deck.restoreLoadedDeck();
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
}

TEST_F(DeckLoadTest, InvalidCountRejectsTheFile) {
    playEarlierDeck();
    EXPECT_FALSE(load(fixture("invalid-count.txt")));
    // The line before the bad count stays merged and counted; nothing is rolled back.
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)"}));
    EXPECT_EQ(deck.DeckTotal, 2);
    EXPECT_EQ(deck.DeckList.count(), 0);
}

TEST_F(DeckLoadTest, FailingFirstLineLeavesCardsLeftAsBefore) {
    playEarlierDeck();
    testing::TempFolder folder;
    EXPECT_FALSE(load(folder.write("first-line-empty.txt", "\r\n1 Ember Drake\r\n")));
    // DeckTotal is set to 0 before the first line, but CardsLeft changes only once a line has been
    // merged, so it still holds the earlier 1.
    EXPECT_EQ(deck.DeckTotal, 0);
    EXPECT_EQ(deck.CardsLeft, 1);
}

TEST_F(DeckLoadTest, FailingAutoDrawLeavesCompleteListsUnmoved) {
    playEarlierDeck();
    // The question throws at the first card asked about, after the lists are complete. The load
    // turns the exception into false, and all 7 cards stay in the deck.
    const bool loaded = loadChosenDeckList(
        deck, fixture("merged-duplicate-names.txt"), pointer,
        [](const std::string&) -> bool { throw InOutError(2, "File not found"); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(deck.DeckList.count(), 3);
    EXPECT_EQ(deck.AuditList.count(), 0);
    EXPECT_EQ(deck.DeckTotal, 7);
    EXPECT_EQ(deck.CardsLeft, 7);
    // A second N follows here, where a missing file leaves just one.
    EXPECT_EQ(pointer.pointerShapes, "HNN");
}

TEST_F(DeckLoadTest, HugeSingleLineLoadsAsOneCutName) {
    testing::TempFolder folder;
    const auto path =
        folder.write("several-megabytes-one-line.txt", "1 " + std::string(6 * 1024 * 1024, 'x'));
    ASSERT_TRUE(load(path));
    EXPECT_EQ(deck.FullDeck.entry(0).CardName.size(), 255u);
}

TEST_F(DeckLoadTest, BillionsOfHqCopiesFailInsteadOfExhaustingMemory) {
    testing::TempFolder folder;
    // The auto draw would need a row for each of two billion copies. The load fails with AuditList
    // empty and the card's single row still in DeckList.
    EXPECT_FALSE(load(folder.write("huge-hq-count.txt", "2000000000 Vanta HQ\r\n")));
    EXPECT_EQ(deck.AuditList.count(), 0);
    EXPECT_EQ(deck.DeckList.count(), 1);
}

TEST_F(DeckLoadTest, UnreadableFileFails) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root reads every file";
    testing::TempFolder folder;
    const auto path = folder.write("unreadable.txt", "1 Ember Drake\r\n");
    // Taken away only after the content is written, so that reading is what fails.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_FALSE(load(path));
}

} // namespace
} // namespace zorvel
