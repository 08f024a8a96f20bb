/*
 * Checks that nextTurnChance, the chance in whole percent of drawing a card next turn, rounds as
 * 80-bit floating point would. A table fixes chosen figures on every platform; where long double
 * has a 64-bit significand, a second test compares all small decks with the real computation.
 */
#include "cardstat/Chance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace zorvel {
namespace {

struct ChanceCase {
    std::int32_t copies;
    std::int32_t cardsLeft;
    // Needs 64 bits: INT_MAX copies with one card left give 214748364700.
    std::int64_t chance;
};

class ChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ChanceTest, RoundsLikeExtendedPrecision) {
    EXPECT_EQ(nextTurnChance(GetParam().copies, GetParam().cardsLeft), GetParam().chance)
        << GetParam().copies << " of " << GetParam().cardsLeft;
}

// Halves go to the even neighbour, below zero too: -12.5 becomes -12. Zero or fewer cards left
// give 0.
INSTANTIATE_TEST_SUITE_P(Figures, ChanceTest,
                         ::testing::Values(ChanceCase{1, 8, 12},    // 12.5: half to even
                                           ChanceCase{3, 8, 38},    // 37.5: half to even
                                           ChanceCase{1, 40, 2},    // 2.5
                                           ChanceCase{23, 40, 58},  // double precision gives 57
                                           ChanceCase{59, 200, 29}, // exact arithmetic gives 30
                                           ChanceCase{3, 2, 150}, ChanceCase{1, 11, 9},
                                           ChanceCase{2, 40, 5}, ChanceCase{1, 0, 0},
                                           ChanceCase{5, -3, 0}, ChanceCase{0, 7, 0},
                                           ChanceCase{-1, 8, -12}, ChanceCase{1, 1, 100},
                                           ChanceCase{INT_MAX, 1, 214748364700LL},
                                           ChanceCase{1, INT_MAX, 0},
                                           ChanceCase{INT_MIN, 1, -214748364800LL}));

// Where the 64-bit significand is available, the integer computation matches it everywhere.
TEST(ChanceTest, MatchesX87ExtendedPrecisionExhaustivelyForSmallDecks) {
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "no 64-bit significand on this platform";
    for (std::int32_t n = 1; n <= 400; ++n) {
        for (std::int32_t c = -5; c <= 400; ++c) {
            // volatile makes the quotient and the product each get stored and rounded as a long
            // double. Merged into one step, 59 of 200 could come out as exactly 29.5 and round to
            // 30 instead of 29.
            volatile long double quotient = static_cast<long double>(c) / n;
            volatile long double percent = quotient * 100.0L;
            const auto expected =
                static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(percent)));
            // ASSERT stops at the first mismatch, where EXPECT could print one for each of the
            // 162,400 pairs.
            ASSERT_EQ(nextTurnChance(c, n), expected) << c << " of " << n;
        }
    }
}

} // namespace
} // namespace zorvel
