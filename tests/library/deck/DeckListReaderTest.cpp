/*
 * Follows a deck list from its bytes to the rows of a deck, stage by stage. DeckListLines cuts the
 * content into lines and tokenizeDeckLine splits a line into count and name. The content cases
 * then run decodeDeckListText and mergeDeckList together and compare FullDeck, DeckTotal and
 * CardsLeft. The last test fixes the line number and wording of the error for a line without a
 * count.
 */
#include "deck/DeckListReader.h"
#include "base/Errors.h"
#include "deck/DeckLoad.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

struct TokenCase {
    std::string line;
    // Empty when the first token is no number that fits; a name can still come back then, so
    // callers have to look at the count itself.
    std::optional<std::int32_t> count;
    std::string name;
};

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, SplitsCountAndName) {
    const auto result = tokenizeDeckLine(GetParam().line);
    EXPECT_EQ(result.count, GetParam().count);
    EXPECT_EQ(result.name, GetParam().name);
}

// Leading spaces are skipped, then the first space or tab ends the count. Further spaces before
// the name go, but a tab among them stays, so "3 \tAlpha" gives "\tAlpha". A tab at the very start
// ends an empty count, which leaves "3 Alpha" as the name. "$A" is read as hexadecimal 10, and
// 123456789012 does not fit 32 bits, so it gives no count. Spaces after the name are kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizerTest,
    ::testing::Values(
        TokenCase{"3 Alpha Base", 3, "Alpha Base"}, TokenCase{"3\tAlpha", 3, "Alpha"},
        TokenCase{"  3   Alpha ", 3, "Alpha "}, TokenCase{"3 \tAlpha", 3, "\tAlpha"},
        TokenCase{"\t3 Alpha", std::nullopt, "3 Alpha"}, TokenCase{"+2 Alpha", 2, "Alpha"},
        TokenCase{"$A Alpha", 10, "Alpha"}, TokenCase{"0 Alpha", 0, "Alpha"},
        TokenCase{"123456789012 Alpha", std::nullopt, "Alpha"},
        TokenCase{"Alpha Base", std::nullopt, "Base"}, TokenCase{"Alpha", std::nullopt, ""},
        TokenCase{"3 ", 3, ""}, TokenCase{"3   ", 3, ""}, TokenCase{"   ", std::nullopt, ""},
        TokenCase{" ", std::nullopt, ""}, TokenCase{"12", 12, ""}, TokenCase{"  42", 42, ""},
        TokenCase{"4", 4, ""}, TokenCase{"2 Two  Inner\tTab  ", 2, "Two  Inner\tTab  "}));

TEST(TokenizerTest, NameCutTo255Characters) {
    // The limit applies to the name alone: the count and its space do not use up any of the 255.
    const std::string line = "1 " + std::string(300, 'n');
    const auto result = tokenizeDeckLine(line);
    EXPECT_EQ(result.name, std::string(255, 'n'));
}

std::vector<std::string> linesOf(std::string_view content) {
    std::vector<std::string> lines;
    DeckListLines reader(content);
    std::string_view line;
    // The reader hands out views, so the lines are copied into strings that do not depend on the
    // storage behind them.
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(DeckListLinesTest, CarriageReturnEndsALine) {
    // CR LF is one line end, and a last line without an end still counts.
    EXPECT_EQ(linesOf("1 A\r\n2 B\r3 C"), (Lines{"1 A", "2 B", "3 C"}));
    EXPECT_EQ(linesOf("1 A\r\n"), (Lines{"1 A"}));
    EXPECT_EQ(linesOf(""), Lines{});
}

TEST(DeckListLinesTest, LoneLineFeedEndsALineToo) {
    EXPECT_EQ(linesOf("1 A\n2 B\n"), (Lines{"1 A", "2 B"}));
    // The first CR ends "1 A"; the CR LF after it ends an empty line.
    EXPECT_EQ(linesOf("1 A\r\r\n2 B"), (Lines{"1 A", "", "2 B"}));
    // LF CR is not a pair, so it makes two line ends.
    EXPECT_EQ(linesOf("1 A\n\r2 B"), (Lines{"1 A", "", "2 B"}));
}

TEST(DeckListLinesTest, EmptyLastLineIsALine) {
    EXPECT_EQ(linesOf("1 A\r\n\r\n"), (Lines{"1 A", ""}));
}

TEST(DeckListLinesTest, CtrlZEndsTheFile) {
    // The literal is split because "3" is a hex digit and would otherwise be taken into the \x1a
    // escape. The text before Ctrl-Z still comes out as a line.
    EXPECT_EQ(linesOf("1 A\r\n2 B\x1a"
                      "3 C\r\n"),
              (Lines{"1 A", "2 B"}));
    // With nothing between the line end and Ctrl-Z, no empty line is added.
    EXPECT_EQ(linesOf("1 A\r\n\x1a"
                      "3 C"),
              (Lines{"1 A"}));
    EXPECT_EQ(linesOf("\x1a"), Lines{});
}

// A whole deck list, as read from its file's bytes, to the full deck and its total.
struct DeckListCase {
    // Becomes part of the test's name, so it must be unique in the list and hold just letters,
    // digits or underscores.
    const char* name;
    std::string bytes;
    Lines fullDeck;
    std::int32_t total;
};

class DeckListContentTest : public ::testing::TestWithParam<DeckListCase> {};

TEST_P(DeckListContentTest, ReadsRowsAndTotal) {
    DeckTracker deck;
    mergeDeckList(deck, decodeDeckListText(GetParam().bytes));
    Lines rows;
    for (int row = 0; row < deck.FullDeck.count(); ++row)
        rows.push_back(deck.FullDeck.text(row));
    EXPECT_EQ(rows, GetParam().fullDeck);
    EXPECT_EQ(deck.DeckTotal, GetParam().total);
    // Merging draws nothing, so the cards left equal the total.
    EXPECT_EQ(deck.CardsLeft, GetParam().total);
}

// In "Mixed" the second Alpha line adds to the first row, 2 + 1 = 3, and the total is 5. UTF-8 is
// recognised with or without a byte order mark and turned into Windows-1252, where the euro sign
// becomes \x80. A character without such a form becomes a single "?", even when it took four
// bytes. Bytes that are not valid UTF-8, as in "\xC6r\xF8", stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Files, DeckListContentTest,
    ::testing::Values(
        DeckListCase{"LineFeeds", "2 Alpha\n1 Beta\n", {"Alpha  (2)", "Beta"}, 3},
        DeckListCase{"CarriageReturns", "2 Alpha\r1 Beta", {"Alpha  (2)", "Beta"}, 3},
        DeckListCase{"CrLf", "2 Alpha\r\n1 Beta\r\n", {"Alpha  (2)", "Beta"}, 3},
        DeckListCase{
            "Mixed", "2 Alpha\r\n1 Beta\n1 Gamma\r1 Alpha", {"Alpha  (3)", "Beta", "Gamma"}, 5},
        DeckListCase{"ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "3 Alpha\r\n",
                     {"Alpha  (3)"},
                     3},
        DeckListCase{"Utf8WithAn8BitForm",
                     "\xEF\xBB\xBF"
                     "1 \xC3\x86r\xC3\xB8 Sentinel\n1 Caf\xC3\xA9 \xE2\x82\xAC\n",
                     {"\xC6r\xF8 Sentinel", "Caf\xE9 \x80"},
                     2},
        DeckListCase{"Utf8WithoutAn8BitForm",
                     "2 \xE6\xBC\xA2 Drake\n1 Bolt \xF0\x9F\x94\xA5\n",
                     {"? Drake  (2)", "Bolt ?"},
                     3},
        DeckListCase{"Windows1252Names", "1 \xC6r\xF8 Sentinel\r\n", {"\xC6r\xF8 Sentinel"}, 1},
        DeckListCase{"BlankLinesFirstBetweenAndLast",
                     "\n \t\n2 Alpha\n\n  \n1 Beta\n\n\t\n",
                     {"Alpha  (2)", "Beta"},
                     3},
        DeckListCase{"OnlyBlankLines", "\r\n   \r\n", {}, 0},
        DeckListCase{"CtrlZEndsTheFile",
                     "1 Alpha\n\x1a"
                     "2 Beta\n",
                     {"Alpha"},
                     1}),
    [](const ::testing::TestParamInfo<DeckListCase>& info) {
        return std::string(info.param.name);
    });

TEST(DeckListContentTest, LineNumbersCountBlankLines) {
    DeckTracker deck;
    try {
        mergeDeckList(deck, "1 Alpha\n\n// My deck\n");
        // Reached when no error is thrown, which would otherwise let the test pass.
        FAIL();
    } catch (const DeckListError& error) {
        EXPECT_STREQ(error.what(), "Line 3: no card count in \"// My deck\"");
    }
}

} // namespace
} // namespace zorvel
