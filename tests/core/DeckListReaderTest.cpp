/*
 * Pins down how the text of a deck list is taken apart, in two steps tested separately:
 * DeckListLines cuts the content into lines, and tokenizeDeckLine splits one line into an optional
 * count and a name. The tests share no state.
 */
#include "deck/DeckListReader.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

struct TokenCase {
    std::string line;
    std::optional<std::int32_t> count;
    std::string name;
};

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, SplitsCountAndName) {
    const auto result = tokenizeDeckLine(GetParam().line);
    EXPECT_EQ(result.count, GetParam().count);
    EXPECT_EQ(result.name, GetParam().name);
}

// Spaces before the count and the name are skipped, but a tab is skipped only as the one separator
// after the first word. The first word is used up even when it is no count, so "Alpha Base" leaves
// "Base". $A is hexadecimal 10, and twelve digits overflow 32 bits and give no count.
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
    const std::string line = "1 " + std::string(300, 'n');
    const auto result = tokenizeDeckLine(line);
    EXPECT_EQ(result.name, std::string(255, 'n'));
}

std::vector<std::string> linesOf(std::string_view content) {
    std::vector<std::string> lines;
    DeckListLines reader(content);
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(DeckListLinesTest, CarriageReturnEndsALine) {
    EXPECT_EQ(linesOf("1 A\r\n2 B\r3 C"), (Lines{"1 A", "2 B", "3 C"}));
    EXPECT_EQ(linesOf("1 A\r\n"), (Lines{"1 A"}));
    EXPECT_EQ(linesOf(""), Lines{});
}

TEST(DeckListLinesTest, LoneLineFeedIsOrdinary) {
    EXPECT_EQ(linesOf("1 A\n2 B\n"), (Lines{"1 A\n2 B\n"}));
    // The first carriage return ends "1 A"; the second, with its line feed, ends an empty line.
    EXPECT_EQ(linesOf("1 A\r\r\n2 B"), (Lines{"1 A", "", "2 B"}));
}

TEST(DeckListLinesTest, EmptyLastLineIsALine) {
    EXPECT_EQ(linesOf("1 A\r\n\r\n"), (Lines{"1 A", ""}));
}

TEST(DeckListLinesTest, CtrlZEndsTheFile) {
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 3
    // and the C would become part of \x1a.
    EXPECT_EQ(linesOf("1 A\r\n2 B\x1a"
                      "3 C\r\n"),
              (Lines{"1 A", "2 B"}));
    EXPECT_EQ(linesOf("1 A\r\n\x1a"
                      "3 C"),
              (Lines{"1 A"}));
    EXPECT_EQ(linesOf("\x1a"), Lines{});
}

} // namespace
} // namespace zorvel
