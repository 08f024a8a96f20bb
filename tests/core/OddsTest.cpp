/*
 * Checks card-drawing odds against answers reached by another route. Small decks are compared with
 * whole binomials, decks near the 32-bit limit with fixed figures, and the next-turn percentage
 * with long double arithmetic. chanceWithinTurns counts in tenths of a percent, nextTurnChance in
 * whole percents.
 */
#include "cardstat/Odds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zorvel {
namespace {

// C(n, k) for the small decks of the exhaustive check, computed on its own.
std::uint64_t binomial(std::uint64_t n, std::uint64_t k) {
    // More cards cannot be picked than there are, and n - k must not wrap below zero in the loop.
    if (k > n)
        return 0;
    std::uint64_t result = 1;
    // Each division is exact, because after step i the result is C(n - k + i, i): C(5, 2) goes 1 *
    // 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (std::uint64_t i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// 1000 * (1 - C(N - c, t) / C(N, t)) rounded half to even, by whole binomials.
std::int64_t expectedChance(int copies, int cardsLeft, int turns) {
    // Has to come before the next test, which would give 1000 for no copies once the turns
    // outnumber the deck.
    if (copies <= 0)
        return 0;
    // With cardsLeft - copies other cards, one draw more must hit: 4 of 5 is certain by turn 2.
    // More copies than cards also ends here, so the binomials below get no negative count.
    if (turns >= cardsLeft - copies + 1)
        return 1000;
    const std::uint64_t all = binomial(cardsLeft, turns);
    // The draws that hold at least one copy: all of them less those made of other cards alone.
    const std::uint64_t missed = all - binomial(cardsLeft - copies, turns);
    // 4 of 18 within 2 turns: all is 153, missed is 153 - 91 = 62, and 62000 / 153 gives 405, rest
    // 35. Twice 35 is below 153, so it stays 405, or 40.5%.
    const std::uint64_t quotient = missed * 1000 / all;
    const std::uint64_t twiceRest = (missed * 1000 % all) * 2;
    return static_cast<std::int64_t>(quotient) +
           ((twiceRest > all || (twiceRest == all && quotient % 2 == 1)) ? 1 : 0);
}

TEST(OddsTest, EveryCountAndTurnOfSmallDecksMatchesWholeBinomials) {
    for (int left = 1; left <= 60; ++left)
        for (int copies = -1; copies <= left + 1; ++copies)
            for (int turns : {1, 2, 3, 4, 5})
                ASSERT_EQ(chanceWithinTurns(copies, left, turns),
                          expectedChance(copies, left, turns))
                    << copies << " of " << left << " within " << turns;
}

struct HugeCase {
    std::int32_t copies;
    std::int32_t cardsLeft;
    std::int64_t within1, within2, within3, within5, within10, within12;
};

class HugeDeckTest : public ::testing::TestWithParam<HugeCase> {};

// Worked out with exact fractions elsewhere.
TEST_P(HugeDeckTest, StaysExact) {
    const HugeCase& c = GetParam();
    EXPECT_EQ(chanceWithinTurns(c.copies, c.cardsLeft, 1), c.within1);
    EXPECT_EQ(chanceWithinTurns(c.copies, c.cardsLeft, 2), c.within2);
    EXPECT_EQ(chanceWithinTurns(c.copies, c.cardsLeft, 3), c.within3);
    EXPECT_EQ(chanceWithinTurns(c.copies, c.cardsLeft, 5), c.within5);
    EXPECT_EQ(chanceWithinTurns(c.copies, c.cardsLeft, 10), c.within10);
    EXPECT_EQ(chanceWithinTurns(c.copies, c.cardsLeft, 12), c.within12);
}

// In the second row the share is just over one half, so the chance of missing halves each turn:
// 500, 750, 875, then 968.75 rounded to 969 after five.
INSTANTIATE_TEST_SUITE_P(
    Counts, HugeDeckTest,
    ::testing::Values(HugeCase{1, 2147483647, 0, 0, 0, 0, 0, 0},
                      HugeCase{1073741824, 2147483647, 500, 750, 875, 969, 999, 1000},
                      HugeCase{123456789, 2000000000, 62, 120, 174, 273, 471, 534},
                      HugeCase{40000000, 2147483647, 19, 37, 55, 90, 171, 202},
                      HugeCase{2147483, 2147483647, 1, 2, 3, 5, 10, 12},
                      HugeCase{2147483646, 2147483647, 1000, 1000, 1000, 1000, 1000, 1000}));

TEST(OddsTest, HalfATenthGoesToTheEvenTenth) {
    EXPECT_EQ(chanceWithinTurns(1, 2000, 1), 0); // 0.05%
    EXPECT_EQ(chanceWithinTurns(3, 2000, 1), 2); // 0.15%
    // (8 + 1) / (3 + 1) = 2.25 turns is 22.5 tenths, halfway, so the even 22 is expected.
    EXPECT_EQ(expectedTurnsTenths(3, 8), 22);    // 2.25 turns
    EXPECT_EQ(expectedTurnsTenths(1, 8), 45);
    EXPECT_EQ(expectedTurnsTenths(0, 8), -1);
}

TEST(OddsTest, TooltipText) {
    EXPECT_EQ(oddsOverTheNextTurns(4, 18),
              "Next turn 22.2% \xB7 2 turns 40.5% \xB7 3 turns 55.4% \xB7 5 turns 76.6% \xB7 "
              "expected in 3.8 turns");
    EXPECT_EQ(oddsOverTheNextTurns(1, 1),
              "Next turn 100.0% \xB7 2 turns 100.0% \xB7 3 turns 100.0% \xB7 5 turns 100.0% \xB7 "
              "expected in 1.0 turns");
    EXPECT_EQ(oddsOverTheNextTurns(2, 0), "");
}

struct ChanceCase {
    std::int32_t copies;
    std::int32_t cardsLeft;
    std::int64_t chance;
};

class ChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ChanceTest, RoundsLikeExtendedPrecision) {
    EXPECT_EQ(nextTurnChance(GetParam().copies, GetParam().cardsLeft), GetParam().chance)
        << GetParam().copies << " of " << GetParam().cardsLeft;
}

// Halves follow the 64-bit significand: 59 / 200 falls just short of 0.295 there and gives 29.
// Results are not held to 0..100, since 3 of 2 gives 150, and a deck of zero or fewer cards gives
// 0.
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
            // Each step is stored on its own, so the quotient is rounded before it is multiplied.
            volatile long double quotient = static_cast<long double>(c) / n;
            volatile long double percent = quotient * 100.0L;
            const auto expected =
                static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(percent)));
            ASSERT_EQ(nextTurnChance(c, n), expected) << c << " of " << n;
        }
    }
}

} // namespace
} // namespace zorvel
