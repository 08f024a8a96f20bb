/*
 * Checks a list of card rows: where a row lands when added, how the selected index moves as rows
 * come and go, how a row is looked up by name, and which row a point falls on. Each test builds
 * its own RowList, so no state passes between them. Rows come either from addRow, where text and
 * card name are the same, or from AddToDeck and AdjustDeck, where a count above one changes the
 * row's text.
 */
#include "deck/RowList.h"
#include "deck/DeckRows.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

int addRow(RowList& list, const std::string& text) {
    return list.add(text, std::make_unique<TDeck>(text, 1));
}

TEST(RowListTest, SortedListInsertsIgnoringAsciiCaseThenByteOrder) {
    RowList list(RowList::Order::Sorted);
    // "_x" coming first shows that folding is to lower case: '_' (0x5F) is below 'a' (0x61) but
    // above 'Z' (0x5A), so folding to upper case would put it after "Zulu".
    for (const char* name :
         {"delta", "Alpha", "charlie", "Bravo", "alpha", "Zulu", "\xe9lan", "_x"})
        addRow(list, name);
    // Equal under folding keep the order of adding; bytes above 127 sort after ASCII letters.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"_x", "Alpha", "alpha", "Bravo", "charlie",
                                                     "delta", "Zulu", "\xe9lan"}));
}

TEST(RowListTest, PrefixSortsFirst) {
    RowList list(RowList::Order::Sorted);
    addRow(list, "Alpha Base");
    addRow(list, "Alpha");
    EXPECT_EQ(texts(list), (std::vector<std::string>{"Alpha", "Alpha Base"}));
}

// A count that grows rewrites its row where it stands, which can leave the sorted list out of
// order; adding to it must still be defined (a checking standard library stops otherwise).
TEST(RowListTest, AddingToARowListOutOfOrderIsDefined) {
    RowList list(RowList::Order::Sorted);
    AddToDeck(list, "Foo", 1);
    AddToDeck(list, "Foo ", 1);
    AdjustDeck(list, "Foo", 1); // "Foo  (2)" now stands before "Foo "
    AddToDeck(list, "FOO", 1);
    AddToDeck(list, "Foo  ", 1);
    EXPECT_EQ(testing::texts(list), (testing::Texts{"FOO", "Foo  ", "Foo  (2)", "Foo "}));
    // Lookup goes by the card's name, not the row's text: "Foo" is still found though its row now
    // reads "Foo  (2)".
    for (const char* name : {"Foo", "FOO", "Foo ", "Foo  "})
        EXPECT_GE(list.findName(name), 0) << name;
}

TEST(RowListTest, UnsortedListAppends) {
    RowList list;
    addRow(list, "Zulu");
    EXPECT_EQ(addRow(list, "Alpha"), 1);
}

TEST(RowListTest, SetTextKeepsPlaceAndSelection) {
    RowList list(RowList::Order::Sorted);
    addRow(list, "Alpha");
    addRow(list, "Mike");
    list.setSelected(1);
    // Sorted order would put "Aardvark" first, but a rewritten row is not moved, so index 1 stays
    // valid for the caller.
    list.setText(1, "Aardvark");
    EXPECT_EQ(texts(list), (std::vector<std::string>{"Alpha", "Aardvark"}));
    EXPECT_EQ(list.selected(), 1);
}

TEST(RowListTest, SelectionFollowsItsRow) {
    RowList list(RowList::Order::Sorted);
    addRow(list, "Bravo");
    addRow(list, "Delta");
    list.setSelected(1);
    addRow(list, "Alpha"); // lands above the selection
    EXPECT_EQ(list.selected(), 2);
    list.remove(0);
    EXPECT_EQ(list.selected(), 1);
    list.setSelected(7); // outside the rows: no effect
    EXPECT_EQ(list.selected(), 1);
    list.remove(1); // the selected row
    EXPECT_EQ(list.selected(), -1);
    // Select a row first, so that the -1 below has a selection to clear. Unlike 7, -1 is accepted
    // and means no selection.
    list.setSelected(0);
    list.setSelected(-1);
    EXPECT_EQ(list.selected(), -1);
    list.setSelected(0);
    list.clear();
    EXPECT_EQ(list.selected(), -1);
}

TEST(RowListTest, RemovingSeveralRowsKeepsTheRestAndTheirSelection) {
    RowList list;
    for (const char* name : {"a", "b", "c", "d", "e"})
        addRow(list, name);
    list.setSelected(3);
    // Both indexes count rows as they stood before the call: "a" and "c" go. The selected "d" had
    // two removed rows above it, so it moves from 3 to 1.
    list.removeRows({0, 2});
    EXPECT_EQ(texts(list), (Texts{"b", "d", "e"}));
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(list.findName("e"), 2);
    list.removeRows({1});
    EXPECT_EQ(list.selected(), -1);
}

TEST(RowListTest, FindNameIsExactAndFirst) {
    RowList list;
    addRow(list, "Foo");
    addRow(list, "foo");
    addRow(list, "Foo");
    EXPECT_EQ(list.findName("Foo"), 0);
    EXPECT_EQ(list.findName("foo"), 1);
    EXPECT_EQ(list.findName("Foo "), -1);
    // "foo" moves up to 0 and the second "Foo" from 2 to 1, so the lookup must follow the shift.
    list.remove(0);
    EXPECT_EQ(list.findName("Foo"), 1);
}

struct HitCase {
    int x, y, topRow;
    HitTest mode;
    int expected;
};

class RowAtPointTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(RowAtPointTest, AnswersRowEndOrOutside) {
    RowList list;
    for (const char* name : {"a", "b", "c"})
        addRow(list, name);
    const auto& c = GetParam();
    EXPECT_EQ(rowAtPoint(list, ListGeometry{c.topRow, 211, 298}, c.x, c.y, c.mode), c.expected);
}

// Rows are 13 high: y 12 is still row 0, y 13 is row 1, and y 39 is just past the third row,
// giving 3 or -1 by mode. topRow is added to the result, and x 211 and y 298 are already outside.
INSTANTIATE_TEST_SUITE_P(
    HitTest, RowAtPointTest,
    ::testing::Values(
        HitCase{5, 0, 0, HitTest::OnePastLast, 0}, HitCase{5, 12, 0, HitTest::OnePastLast, 0},
        HitCase{5, 13, 0, HitTest::OnePastLast, 1}, HitCase{5, 38, 0, HitTest::OnePastLast, 2},
        HitCase{5, 39, 0, HitTest::OnePastLast, 3}, HitCase{5, 39, 0, HitTest::ExistingRows, -1},
        HitCase{5, 200, 0, HitTest::OnePastLast, 3}, HitCase{5, 0, 2, HitTest::ExistingRows, 2},
        HitCase{5, 13, 2, HitTest::ExistingRows, -1}, HitCase{-1, 5, 0, HitTest::OnePastLast, -1},
        HitCase{211, 5, 0, HitTest::OnePastLast, -1}, HitCase{5, 298, 0, HitTest::OnePastLast, -1},
        HitCase{5, -3, 0, HitTest::ExistingRows, -1}));

} // namespace
} // namespace zorvel
