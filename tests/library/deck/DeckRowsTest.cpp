/*
 * Adds, changes and copies rows through AddToDeck, AdjustDeck and CopyDeck, and compares the
 * resulting RowList. A row has a stored count and a text derived from it, so several tests look at
 * both. AddToDeck makes a row whatever the count, while AdjustDeck looks for the name first and
 * may change, delete or add a row.
 */
#include "deck/DeckRows.h"

#include <gtest/gtest.h>

#include <climits>

namespace zorvel {
namespace {

struct RowTextCase {
    std::int32_t count;
    const char* text;
};

class RowTextTest : public ::testing::TestWithParam<RowTextCase> {};

// The text shows a count from 2 up, yet the entry keeps the real number, even 0 or -5.
TEST_P(RowTextTest, CountShownFromTwoCopies) {
    RowList list;
    AddToDeck(list, "Alpha Base", GetParam().count);
    EXPECT_EQ(list.text(0), GetParam().text);
    EXPECT_EQ(list.entry(0).Count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(AddToDeck, RowTextTest,
                         ::testing::Values(RowTextCase{1, "Alpha Base"},
                                           RowTextCase{2, "Alpha Base  (2)"},
                                           RowTextCase{12, "Alpha Base  (12)"},
                                           RowTextCase{0, "Alpha Base"},
                                           RowTextCase{-5, "Alpha Base"}));

TEST(AdjustDeckTest, PositiveDeltaAddsMissingCard) {
    RowList list;
    AdjustDeck(list, "Foo", 3);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.text(0), "Foo  (3)");
}

TEST(AdjustDeckTest, ZeroOrNegativeDeltaAddsNothing) {
    RowList list;
    AdjustDeck(list, "Foo", 0);
    AdjustDeck(list, "Foo", -2);
    EXPECT_EQ(list.count(), 0);
}

TEST(AdjustDeckTest, ReachingZeroDeletesAndRowsMoveUp) {
    RowList list;
    AddToDeck(list, "Foo", 3);
    AddToDeck(list, "Bar", 1);
    AdjustDeck(list, "Foo", -3);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.text(0), "Bar");
}

TEST(AdjustDeckTest, BelowZeroStaysNegativeWithBareName) {
    RowList list;
    AddToDeck(list, "Foo", 1);
    // 1 - 2 = -1 skips zero, and a row is deleted at exactly zero, so it stays with a negative
    // count.
    AdjustDeck(list, "Foo", -2);
    EXPECT_EQ(list.entry(0).Count, -1);
    EXPECT_EQ(list.text(0), "Foo");
}

TEST(AdjustDeckTest, NamesDifferingInCaseAreDifferentCards) {
    RowList list;
    AddToDeck(list, "Foo", 1);
    AdjustDeck(list, "foo", 1);
    EXPECT_EQ(list.count(), 2);
}

TEST(AdjustDeckTest, RewrittenRowKeepsPlaceAndSelection) {
    RowList list(RowList::Order::Sorted);
    AddToDeck(list, "Alpha", 1);
    AddToDeck(list, "Zulu", 2);
    list.setSelected(1);
    // The row is changed where it stands; deleting and adding it again could lose the selection.
    AdjustDeck(list, "Zulu", -1);
    EXPECT_EQ(list.text(1), "Zulu");
    EXPECT_EQ(list.selected(), 1);
}

TEST(AdjustDeckTest, NameOfTheDestroyedEntryItself) {
    RowList list;
    AddToDeck(list, "Foo", 1);
    // The name belongs to the entry that this call deletes, so AdjustDeck must not need it once
    // the row is gone.
    AdjustDeck(list, list.entry(0).CardName, -1);
    EXPECT_EQ(list.count(), 0);
}

TEST(AdjustDeckTest, CountWrapsAsTwosComplement) {
    RowList list;
    AddToDeck(list, "Foo", INT_MAX);
    // Signed overflow is undefined in C++, so the sum has to be formed in a way that wraps.
    AdjustDeck(list, "Foo", 1);
    EXPECT_EQ(list.entry(0).Count, INT_MIN);
}

TEST(CopyDeckTest, SortsIntoDestinationAndLeavesSource) {
    RowList full;
    RowList shown(RowList::Order::Sorted);
    AddToDeck(shown, "Old", 1);
    AddToDeck(full, "Mike", 2);
    AddToDeck(full, "alpha", 1);
    AddToDeck(full, "Alpha", 3);
    CopyDeck(full, shown);
    ASSERT_EQ(shown.count(), 3);
    // Byte order would put "Alpha" and "Mike" before "alpha". Here case does not separate the two
    // spellings, and they keep the order of the source.
    EXPECT_EQ(shown.text(0), "alpha");
    EXPECT_EQ(shown.text(1), "Alpha  (3)");
    EXPECT_EQ(shown.text(2), "Mike  (2)");
    // The destination has entries of its own, so later changes to the shown deck cannot reach the
    // loaded one.
    EXPECT_NE(&shown.entry(2), &full.entry(0));
    EXPECT_EQ(full.text(0), "Mike  (2)");
    // A row added later still lands at its alphabetical place.
    AddToDeck(shown, "Beta", 1);
    EXPECT_EQ(shown.text(2), "Beta");
}

TEST(CopyDeckTest, EmptySourceEmptiesDestination) {
    RowList full;
    RowList shown(RowList::Order::Sorted);
    AddToDeck(shown, "Old", 1);
    CopyDeck(full, shown);
    EXPECT_EQ(shown.count(), 0);
}

} // namespace
} // namespace zorvel
