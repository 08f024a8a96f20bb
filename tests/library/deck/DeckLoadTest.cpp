/*
 * Loads deck lists from fixture files, temporary files and pasted text, then compares the three
 * row lists, the two counters and the failure text with what is expected. The fixture keeps one
 * tracker, one dummy service that records pointer shapes, and the last failure, and load() works
 * on all of them. Tests that a failed load changes nothing run in a fixed order: playEarlierDeck
 * fills the tracker, the load fails, and expectEarlierDeckUntouched compares rows, selection and
 * counters. The parameterized suite at the end of the size cases sends the same list through both
 * ways in, pasted and from a file.
 */
#include "deck/DeckLoad.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "deck/AutoDraw.h"
#include "deck/DeckListReader.h"
#include "deck/DeckRows.h"

#include "TempFolder.h"
#include "services/DummyServices.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

// An empty name gives the path of the fixture folder itself, which FolderInPlaceOfFileFails relies
// on.
std::string fixture(const std::string& name) {
    return std::string(ZORVEL_FIXTURES) + "/decks/" + name;
}

class DeckLoadTest : public ::testing::Test {
protected:
    // Success is the absence of a failure text. The text stays in the fixture, and the next call
    // overwrites it, so a test that loads twice has to look at the first failure before the second
    // load.
    bool load(const std::string& path) {
        failure = loadChosenDeckList(deck, path, pointer, nameMarksHq);
        return !failure;
    }
    // A deck that an earlier load and some play left behind.
    void playEarlierDeck() {
        AddToDeck(deck.FullDeck, "Old", 2);
        AddToDeck(deck.DeckList, "Old", 1);
        deck.DeckList.setSelected(0);
        AddToDeck(deck.AuditList, "Old", 1);
        // The counters are set by hand because AddToDeck is given a list and not the tracker. They
        // agree with the rows above: two copies loaded, one still in the deck, one drawn.
        deck.DeckTotal = 2;
        deck.CardsLeft = 1;
    }

    // Everything a failed load must leave as it was.
    void expectEarlierDeckUntouched() {
        EXPECT_EQ(texts(deck.FullDeck), (Texts{"Old  (2)"}));
        EXPECT_EQ(texts(deck.DeckList), (Texts{"Old"}));
        // The selection is compared as well as the rows, since a load that emptied and refilled
        // the list could show the same texts and still lose it.
        EXPECT_EQ(deck.DeckList.selected(), 0);
        EXPECT_EQ(texts(deck.AuditList), (Texts{"Old"}));
        EXPECT_EQ(deck.DeckTotal, 2);
        EXPECT_EQ(deck.CardsLeft, 1);
    }

    // GoogleTest builds a new fixture object for each test, so no deck, pointer record or failure
    // carries over from one test to the next.
    DeckTracker deck;
    services::DummyServices pointer;
    std::optional<std::string> failure;
};

TEST_F(DeckLoadTest, MergesCountsCopiesSortedAndAutoDraws) {
    ASSERT_TRUE(load(fixture("merged-duplicate-names.txt")));
    // Copies of one name are merged into a single row here, while a drawn card gets one row per
    // copy in AuditList below.
    EXPECT_EQ(texts(deck.FullDeck),
              (Texts{"Ember Drake  (3)", "Quartz Sentinel", "Vanta HQ  (3)"}));
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (3)", "Quartz Sentinel"}));
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Vanta HQ", "Vanta HQ", "Vanta HQ"}));
    // The total counts drawn cards too: 3 + 1 + 3 = 7. The three HQ copies are drawn at the start,
    // which leaves 7 - 3 = 4.
    EXPECT_EQ(deck.DeckTotal, 7);
    EXPECT_EQ(deck.CardsLeft, 4);
    EXPECT_EQ(deck.cardsLeftLine(), "Cards left in deck: 4");
    // The same two shapes in the same order are expected after the failing loads below, so the
    // second change has to happen on those ways out as well.
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, NamesDifferingInCaseOrTrailingSpaceStaySeparate) {
    ASSERT_TRUE(load(fixture("names-differ-in-case-and-space.txt")));
    // Names are matched exactly, so a different case or one trailing space makes a new row instead
    // of adding to the count of the first.
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)", "ember drake", "Ember Drake "}));
}

TEST_F(DeckLoadTest, ZeroAndNegativeCountsAddNoEntryButCount) {
    ASSERT_TRUE(load(fixture("zero-and-negative-counts.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)"}));
    // The total sums counts even where they made no row. The one row holds 2 copies, so the counts
    // without a row bring the sum down by 2, to 0.
    EXPECT_EQ(deck.DeckTotal, 0);
    EXPECT_EQ(deck.CardsLeft, 0);
    EXPECT_EQ(deck.cardsLeftLine(), "");
}

TEST_F(DeckLoadTest, CardThatGoesAndComesBackStandsLast) {
    testing::TempFolder folder;
    // Alpha goes from 1 to 0 at the third line, which deletes its row. The fourth line then finds
    // no Alpha and appends it after Beta, so its first place is not remembered. The total is 1 + 1
    // - 1 + 2 + 1 = 4.
    ASSERT_TRUE(load(folder.write("card-goes-and-comes-back.txt",
                                  "1 Alpha\r\n1 Beta\r\n-1 Alpha\r\n2 Alpha\r\n1 Gamma\r\n")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Beta", "Alpha  (2)", "Gamma"}));
    EXPECT_EQ(deck.DeckTotal, 4);
}

TEST_F(DeckLoadTest, EmptyFileLoadsEmptyDeck) {
    // Starting from an earlier deck shows that an empty file counts as a successful load and
    // replaces the old rows, where a failure would keep them.
    playEarlierDeck();
    ASSERT_TRUE(load(fixture("empty.txt")));
    EXPECT_EQ(deck.FullDeck.count() + deck.DeckList.count() + deck.AuditList.count(), 0);
    EXPECT_EQ(deck.DeckTotal, 0);
    EXPECT_EQ(deck.CardsLeft, 0);
}

TEST_F(DeckLoadTest, LineFeedsAloneEndLines) {
    ASSERT_TRUE(load(fixture("line-feeds-only.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
}

TEST_F(DeckLoadTest, CtrlZEndsTheFile) {
    ASSERT_TRUE(load(fixture("ctrl-z-ends-file.txt")));
    EXPECT_EQ(texts(deck.FullDeck), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
}

// A failed load, wherever it stops, leaves the deck in play exactly as it was.
TEST_F(DeckLoadTest, MissingFileChangesNothing) {
    playEarlierDeck();
    EXPECT_FALSE(load(fixture("no-such-deck.txt")));
    expectEarlierDeckUntouched();
#ifdef _WIN32
    // The system's own words for its code 2.
    EXPECT_EQ(*failure, "The file cannot be opened (" + files::systemMessage(2) + ").");
#else
    EXPECT_EQ(*failure, "The file cannot be opened (No such file or directory).");
#endif
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, FolderInPlaceOfFileFails) {
    // The path ends at the folder. It exists, so the refusal has to come from the kind of thing it
    // is and not from a missing file.
    EXPECT_FALSE(load(fixture("")));
    EXPECT_EQ(*failure, "The file is not a regular file.");
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, EmptyLastLineIsSkipped) {
    ASSERT_TRUE(load(fixture("empty-last-line.txt")));
    EXPECT_EQ(texts(deck.DeckList), (Texts{"Ember Drake  (2)", "Quartz Sentinel"}));
    // 2 + 1 = 3: the empty line adds neither a row nor a count, and it is not taken for a line
    // without a card count.
    EXPECT_EQ(deck.DeckTotal, 3);
}

TEST_F(DeckLoadTest, InvalidCountRejectsTheFileNamingTheLine) {
    playEarlierDeck();
    EXPECT_FALSE(load(fixture("invalid-count.txt")));
    expectEarlierDeckUntouched();
    // Lines are numbered from 1 and the message quotes the whole line. The first line was good,
    // yet nothing of it may reach the tracker.
    EXPECT_EQ(*failure, "Line 2: no card count in \"lots Quartz Sentinel\"");
}

TEST_F(DeckLoadTest, FailingAutoDrawChangesNothing) {
    playEarlierDeck();
    // This calls the loader directly because load() always passes nameMarksHq. The list itself is
    // good, so the failure comes from the predicate: its exception must be caught inside the
    // loader and turned into a text, with the parsed deck thrown away.
    failure = loadChosenDeckList(
        deck, fixture("merged-duplicate-names.txt"), pointer,
        [](const std::string&) -> bool { throw InOutError(2, "File not found"); });
    ASSERT_TRUE(failure);
    expectEarlierDeckUntouched();
    EXPECT_EQ(*failure, "The start-of-game cards could not be drawn. File not found.");
    EXPECT_EQ(pointer.pointerShapes, "HN");
}

TEST_F(DeckLoadTest, HugeSingleLineLoadsAsOneCutName) {
    testing::TempFolder folder;
    // The count and its space take two bytes, so the file is exactly MaxDeckListBytes long, the
    // largest size that is still read.
    const auto path =
        folder.write("a-megabyte-one-line.txt", "1 " + std::string(MaxDeckListBytes - 2, 'x'));
    ASSERT_TRUE(load(path));
    // The name is cut to 255 bytes and the load succeeds; an overlong name is no failure.
    EXPECT_EQ(deck.FullDeck.entry(0).CardName.size(), 255u);
}

TEST_F(DeckLoadTest, BillionsOfHqCopiesFailInsteadOfExhaustingMemory) {
    playEarlierDeck();
    testing::TempFolder folder;
    // The count fits in 32 bits, so parsing the number does not stop it. Each drawn HQ copy takes
    // a row of its own, which would mean two billion rows, so the refusal has to come before the
    // drawing.
    EXPECT_FALSE(load(folder.write("huge-hq-count.txt", "2000000000 Vanta HQ\r\n")));
    expectEarlierDeckUntouched();
}

TEST_F(DeckLoadTest, FileOverTheLimitIsRefusedUnread) {
    playEarlierDeck();
    testing::TempFolder folder;
    const auto path = folder.write("over-the-limit.txt", "1 Ember Drake\r\n");
    // The file starts with a good line and is then stretched to one byte past the limit, so its
    // size is the reason for the refusal.
    std::filesystem::resize_file(path, MaxDeckListBytes + 1);
    EXPECT_FALSE(load(path));
    expectEarlierDeckUntouched();
    EXPECT_EQ(*failure, "The file is larger than 1 MB.");
}

// A list far beyond any deck is refused at once, pasted or from a file; the largest list
// within both limits loads.
struct ListSize {
    const char* what;
    std::string list;
    // Empty where the list is expected to load.
    std::optional<std::string> failure;
};

// Builds one line per card, nameBytes + 3 bytes long with count, space and line feed; 10,000 cards
// of 98 bytes make 1,010,000 bytes. The number stands before the padding, which keeps the names
// different. nameBytes must not be less than the length of "Card " and the number, because the
// subtraction is unsigned and would wrap to a huge count.
std::string differentCards(std::size_t cards, std::size_t nameBytes) {
    std::string list;
    for (std::size_t card = 0; card < cards; ++card) {
        std::string name = "Card " + std::to_string(card);
        list += "1 " + name + std::string(nameBytes - name.size(), 'x') + "\n";
    }
    return list;
}

// WithParamInterface is added to the existing fixture because TestWithParam would bring in a
// second ::testing::Test base.
class DeckListSizeTest : public DeckLoadTest, public ::testing::WithParamInterface<ListSize> {};

TEST_P(DeckListSizeTest, ListsBeyondAnyDeckAreRefused) {
    playEarlierDeck();
    testing::TempFolder folder;
    const ListSize& size = GetParam();
    failure = loadPastedDeckList(deck, size.list, pointer, nameMarksHq);
    EXPECT_EQ(failure, size.failure) << "pasted";
    // Only success is compared here, since the texts can differ: a file over the size limit is
    // refused as a file, a pasted text as a list.
    EXPECT_EQ(load(folder.write("list.txt", size.list)), !size.failure) << "from a file";
    if (size.failure) {
        expectEarlierDeckUntouched();
        return;
    }
    EXPECT_EQ(deck.FullDeck.count(), int(MaxDeckCards));
}

// The copy limit is met from several sides: 999,999 + 2 is one too many, and 2,147,483,647 + 1
// would overflow. In the last case the running sum never rises above 1,000,000 and ends at 1, yet
// the list is refused, so copies taken back do not make room for others.
INSTANTIATE_TEST_SUITE_P(
    Limits, DeckListSizeTest,
    ::testing::Values(
        // 10,000 names of 98 bytes: just under 1 MB.
        ListSize{"largest", differentCards(MaxDeckCards, 98), std::nullopt},
        ListSize{"one card more", differentCards(MaxDeckCards + 1, 20),
                 "The list names more than 10,000 different cards, far more than any deck."},
        ListSize{"one byte more", differentCards(1, 20) + std::string(MaxDeckListBytes, '\n'),
                 "The list is larger than 1 MB, far more than any deck."},
        // Counts whose sum would pass 2^31 - 1 and show a deck of negative cards, or that
        // cancel out on the way there.
        ListSize{"copies past 32 bits", "2147483647 Amber Wasp\n1 Birch Totem\n",
                 "The list holds more than 1,000,000 cards, far more than any deck."},
        ListSize{"one copy more", "999999 Amber Wasp\n2 Birch Totem\n",
                 "The list holds more than 1,000,000 cards, far more than any deck."},
        ListSize{"copies taken back", "1000000 Amber Wasp\n-1000000 Amber Wasp\n1 Birch Totem\n",
                 "The list holds more than 1,000,000 cards, far more than any deck."}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in the name of a case, so the blanks
        // of the label have to go.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

#ifndef _WIN32
TEST_F(DeckLoadTest, FifoIsRefusedWithoutBlocking) {
    testing::TempFolder folder;
    const std::string path = folder.path("pipe.txt");
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a loader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(load(path));
    EXPECT_EQ(*failure, "The file is not a regular file.");
}
#endif

// A deck list in a user's folder beyond ASCII, and one deeper than 260 characters.
TEST_F(DeckLoadTest, FoldersBeyondAsciiAndDeepFoldersLoad) {
    testing::TempFolder folder;
    std::string deep = "Decks";
    // Each step adds 24 characters to the first 5, so the loop stops at 317. The length is spread
    // over many folders because a single folder name that long would break the limit of common
    // file systems.
    while (deep.size() < 300)
        deep += "/A folder of a long name";
    for (const std::string& where : {std::string("Zo\xC3\xAB/Decks"), deep}) {
        std::filesystem::create_directories(testing::pathOf(folder.path(where)));
        // Paths are given as UTF-8 bytes, in the folder and in the file name alike.
        const auto path =
            folder.write(where + "/\xC3\x86r\xC3\xB8.txt", "2 Ember Drake\r\n1 Vanta HQ\r\n");
        EXPECT_TRUE(load(path)) << where << ": " << failure.value_or("");
        EXPECT_EQ(deck.CardsLeft, 2);
    }
}

TEST_F(DeckLoadTest, BinaryFileIsRejectedWithItsLine) {
    playEarlierDeck();
    testing::TempFolder folder;
    // The length is passed because the text ends in two zero bytes, which a plain C string would
    // lose.
    EXPECT_FALSE(load(folder.write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10))));
    expectEarlierDeckUntouched();
    EXPECT_EQ(*failure, "Line 1: no card count in \"\x89PNG\"");
}

TEST_F(DeckLoadTest, PastedTextLoadsLikeAFile) {
    playEarlierDeck();
    EXPECT_EQ(loadPastedDeckList(deck, "2 \xC3\x86r\xC3\xB8 Sentinel\n1 Vanta HQ\n", pointer,
                                 nameMarksHq),
              std::nullopt);
    // The pasted text is UTF-8, but rows hold one byte per character: C3 86 becomes C6 and C3 B8
    // becomes F8.
    EXPECT_EQ(texts(deck.DeckList), (Texts{"\xC6r\xF8 Sentinel  (2)"}));
    EXPECT_EQ(texts(deck.AuditList), (Texts{"Vanta HQ"}));
    EXPECT_EQ(deck.CardsLeft, 2);
}

#ifndef _WIN32
TEST_F(DeckLoadTest, UnreadableFileFails) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root reads every file";
    testing::TempFolder folder;
    const auto path = folder.write("unreadable.txt", "1 Ember Drake\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_FALSE(load(path));
}
#endif

} // namespace
} // namespace zorvel
