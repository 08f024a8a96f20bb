/*
 * Checks the draw chances, expected turns and tooltip texts against results obtained in other
 * ways. For small decks, helpers count hands or orderings one by one, or use whole binomials, and
 * round the resulting fraction half to even just as the tested functions do. Decks near the 32-bit
 * limit are too large to count, so they are compared with fixed figures, long double sums or a
 * second function. Chances are in tenths of a percent, 1000 being certain, except those of
 * nextTurnChance, which are whole percents. The checks go from one group needing one card, through
 * several groups with needs, to plans with conditions, deadlines and cards already drawn.
 */
#include "cardstat/Odds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zorvel {
namespace {

// C(n, k) for the small decks of the exhaustive check, computed on its own.
std::uint64_t binomial(std::uint64_t n, std::uint64_t k) {
    if (k > n)
        return 0;
    std::uint64_t result = 1;
    // Multiplying before dividing keeps each step whole, since after step i the result is C(n - k
    // + i, i). For C(5, 2) it goes 1, 4, 10.
    for (std::uint64_t i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// numerator / denominator rounded half to even.
std::int64_t roundedHalfToEven(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t quotient = numerator / denominator;
    // Comparing twice the remainder with the denominator avoids fractions. 5 / 2 leaves a tie on
    // the even quotient 2 and stays 2; 7 / 2 ties on the odd 3 and becomes 4.
    const std::uint64_t twiceRest = (numerator % denominator) * 2;
    return static_cast<std::int64_t>(quotient) +
           ((twiceRest > denominator || (twiceRest == denominator && quotient % 2 == 1)) ? 1 : 0);
}

// 1000 * (1 - C(N - c, t) / C(N, t)) rounded half to even, by whole binomials.
std::int64_t expectedChance(int copies, int cardsLeft, int turns) {
    if (copies <= 0)
        return 0;
    // With more turns than cards that are not copies, one draw must be a copy: 58 copies in 60
    // cards are certain within 3 turns. The early return also keeps the binomials below from a
    // negative deck size and from a zero total when the turns exceed the cards.
    if (turns >= cardsLeft - copies + 1)
        return 1000;
    // The subtraction below counts hands with at least one copy as all hands less those with none.
    // The largest total, C(60, 5) = 5461512, times 1000 still fits easily in 64 bits.
    const std::uint64_t all = binomial(cardsLeft, turns);
    return roundedHalfToEven((all - binomial(cardsLeft - copies, turns)) * 1000, all);
}

TEST(OddsTest, EveryCountAndTurnOfSmallDecksMatchesWholeBinomials) {
    // Copies run from -1 to one more than the deck, so counts outside the deck are checked as
    // well: none or fewer gives 0, too many gives 1000.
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
    // Tenths of a percent for the number of turns in each name.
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

// The second case is almost exactly half the deck, so its figures follow 1 - (1/2)^t: 875 for
// three turns, 96.875 % rounded to 969 for five, and 99.976 % rounded to 1000 for twelve. A single
// copy in the largest deck still rounds to 0 after twelve turns.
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
    // The first copy comes on average at turn (cards + 1) / (copies + 1), here 9 / 4. That is 22.5
    // tenths, a tie that goes to the even 22.
    EXPECT_EQ(expectedTurnsTenths(3, 8), 22);    // 2.25 turns
    EXPECT_EQ(expectedTurnsTenths(1, 8), 45);
    // Without a copy there is no turn to expect, which is reported as -1.
    EXPECT_EQ(expectedTurnsTenths(0, 8), -1);
}

TEST(OddsTest, TooltipText) {
    // The expected turn is 19 / 5 = 3.8. The separator \xB7 is a single byte, and the space after
    // it ends the hex escape before the digits that follow.
    EXPECT_EQ(oddsOverTheNextTurns(4, 18),
              "Next turn 22.2% \xB7 2 turns 40.5% \xB7 3 turns 55.4% \xB7 5 turns 76.6% \xB7 "
              "expected in 3.8 turns");
    EXPECT_EQ(oddsOverTheNextTurns(1, 1),
              "Next turn 100.0% \xB7 2 turns 100.0% \xB7 3 turns 100.0% \xB7 5 turns 100.0% \xB7 "
              "expected in 1.0 turns");
    // An empty deck gives no text at all instead of a row of zeros.
    EXPECT_EQ(oddsOverTheNextTurns(2, 0), "");
}

struct ChanceCase {
    std::int32_t copies;
    std::int32_t cardsLeft;
    // In whole percent, unlike the tenths used by the tests above.
    std::int64_t chance;
};

class ChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ChanceTest, RoundsLikeExtendedPrecision) {
    EXPECT_EQ(nextTurnChance(GetParam().copies, GetParam().cardsLeft), GetParam().chance)
        << GetParam().copies << " of " << GetParam().cardsLeft;
}

// The result is not held to 0 to 100: 3 copies of 2 cards give 150, and -1 of 8 gives -12.5,
// rounded to the even -12. A deck of no cards or fewer gives 0. INT_MAX copies of one card need a
// 64-bit result. Where the exact value is a tie, as 29.5 for 59 of 200, the rounding of the
// quotient to 64 bits decides the outcome.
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
    // The comparison below has meaning only where long double has the 64-bit significand that
    // nextTurnChance reproduces with integers.
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "no 64-bit significand on this platform";
    for (std::int32_t n = 1; n <= 400; ++n) {
        for (std::int32_t c = -5; c <= 400; ++c) {
            // Volatile makes the quotient and the product be stored separately, so the
            // multiplication starts from a quotient already rounded to long double.
            volatile long double quotient = static_cast<long double>(c) / n;
            volatile long double percent = quotient * 100.0L;
            // nearbyint follows the current rounding mode, by default half to even, so 12.5
            // becomes 12; std::round would give 13.
            const auto expected =
                static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(percent)));
            ASSERT_EQ(nextTurnChance(c, n), expected) << c << " of " << n;
        }
    }
}

// The share, in tenths of a percent rounded half to even, of the sets of `turns` places of the
// deck (all of them once the turns pass the cards) that hold every group's need, counted one set
// at a time; the groups lie one after another from the top of the deck.
std::int64_t countedChance(const std::vector<GroupNeed>& groups, int cardsLeft, int turns) {
    const int drawn = std::min(turns, cardsLeft);
    std::vector<unsigned> places;
    int first = 0;
    for (const GroupNeed& group : groups) {
        // Each group gets its own run of bits: sizes 4 and 3 give the masks 0b1111 and 0b1110000.
        // They never overlap, so a drawn card counts for one group only.
        places.push_back(((1u << group.left) - 1) << first);
        first += group.left;
    }
    std::uint64_t hands = 0;
    std::uint64_t meeting = 0;
    // Each number below 2^cardsLeft is one set of places, a set bit being a drawn card. Only those
    // with as many bits as cards drawn are hands, which leaves C(cardsLeft, drawn) of them and so
    // never a zero divisor. Two copies in three cards with one draw: hands 001, 010 and 100, two
    // of them meeting, 2000 / 3 rounded to 667.
    for (unsigned hand = 0; hand < (1u << cardsLeft); ++hand) {
        if (std::popcount(hand) != drawn)
            continue;
        ++hands;
        bool meets = true;
        for (std::size_t group = 0; group < groups.size(); ++group)
            meets = meets && std::popcount(hand & places[group]) >= groups[group].need;
        meeting += meets ? 1 : 0;
    }
    return roundedHalfToEven(meeting * 1000, hands);
}

// Groups of the given sizes with every need from 1 to 3 for each.
std::vector<std::vector<GroupNeed>> everyNeedOf(const std::vector<std::int32_t>& sizes) {
    // Starts with one empty list, not with no list, so that the first size has something to
    // extend. Each size then triples the number of lists: three sizes give 27.
    std::vector<std::vector<GroupNeed>> all{{}};
    for (std::int32_t size : sizes) {
        std::vector<std::vector<GroupNeed>> longer;
        for (const auto& groups : all)
            for (std::int32_t need = 1; need <= 3; ++need) {
                longer.push_back(groups);
                longer.back().push_back({size, need});
            }
        all = std::move(longer);
    }
    return all;
}

std::string describe(const std::vector<GroupNeed>& groups, int cardsLeft, int turns) {
    std::string text;
    for (const GroupNeed& group : groups)
        text += std::to_string(group.need) + " of " + std::to_string(group.left) + ", ";
    return text + "in " + std::to_string(cardsLeft) + " within " + std::to_string(turns);
}

TEST(OddsOfGroupsTest, OneGroupNeedingOneCardIsTheChanceWithinTurns) {
    // The turns run two past the deck, where both functions must treat the draw as the whole deck.
    for (int left = 1; left <= 40; ++left)
        for (int copies = -1; copies <= left + 1; ++copies)
            for (int turns = 1; turns <= left + 2; ++turns)
                ASSERT_EQ(chanceToMeetWithinTurns({{copies, 1}}, left, turns),
                          chanceWithinTurns(copies, left, turns))
                    << copies << " of " << left << " within " << turns;
    // These decks cannot be counted, so the two functions are held against each other;
    // HugeDeckTest pins several of the same decks to fixed figures.
    for (const auto& [copies, left] :
         {std::pair{1, INT_MAX}, std::pair{1073741824, INT_MAX}, std::pair{123456789, 2000000000},
          std::pair{40000000, INT_MAX}, std::pair{2147483, INT_MAX},
          std::pair{INT_MAX - 1, INT_MAX}})
        for (int turns : {1, 2, 3, 5, 8, 9, 10, 11, 12, 30})
            EXPECT_EQ(chanceToMeetWithinTurns({{copies, 1}}, left, turns),
                      chanceWithinTurns(copies, left, turns))
                << copies << " of " << left << " within " << turns;
}

struct SmallDeck {
    // Has to stay below the bit width of unsigned, as countedChance numbers the hands with it;
    // each further card doubles the hands it walks through.
    int cardsLeft;
    // Their sum must not exceed cardsLeft, or the masks of countedChance would reach places that
    // no hand contains.
    std::vector<std::int32_t> groupSizes;
};

class GroupNeedsTest : public ::testing::TestWithParam<SmallDeck> {};

TEST_P(GroupNeedsTest, EveryNeedAndTurnMatchesCountedDraws) {
    const SmallDeck& deck = GetParam();
    for (const auto& groups : everyNeedOf(deck.groupSizes))
        for (int turns = 1; turns <= deck.cardsLeft + 1; ++turns)
            ASSERT_EQ(chanceToMeetWithinTurns(groups, deck.cardsLeft, turns),
                      countedChance(groups, deck.cardsLeft, turns))
                << describe(groups, deck.cardsLeft, turns);
}

// Some groups smaller than their needs, some decks nearly all groups.
INSTANTIATE_TEST_SUITE_P(OddsOfSmallDecks, GroupNeedsTest,
                         ::testing::Values(SmallDeck{12, {4, 3}}, SmallDeck{12, {6, 1}},
                                           SmallDeck{10, {3, 3}}, SmallDeck{12, {4, 4, 2}},
                                           SmallDeck{11, {1, 5, 2}}, SmallDeck{12, {2, 3, 4}},
                                           SmallDeck{9, {2, 2, 2}}, SmallDeck{12, {3, 3, 3}},
                                           SmallDeck{6, {1, 1, 1}}));

TEST(OddsOfGroupsTest, DecksMadeOnlyOfTheGroupsMatchCountedDrawsAtEveryTurn) {
    for (int cardsLeft = 2; cardsLeft <= 9; ++cardsLeft)
        for (int first = 1; first < cardsLeft; ++first)
            for (int second = 1; first + second <= cardsLeft; ++second) {
                // The third group takes whatever the first two leave, so no card lies outside the
                // groups. When nothing is left there are only two groups.
                const int third = cardsLeft - first - second;
                const std::vector<std::int32_t> sizes =
                    third == 0 ? std::vector<std::int32_t>{first, second}
                               : std::vector<std::int32_t>{first, second, third};
                for (const auto& groups : everyNeedOf(sizes))
                    for (int turns = 1; turns <= cardsLeft + 2; ++turns)
                        ASSERT_EQ(chanceToMeetWithinTurns(groups, cardsLeft, turns),
                                  countedChance(groups, cardsLeft, turns))
                            << describe(groups, cardsLeft, turns);
            }
}

struct ShortGroupCase {
    std::int32_t cardsLeft;
    std::vector<GroupNeed> groups;
};

TEST(OddsOfGroupsTest, AGroupShortOfItsNeedIsNeverMet) {
    // In each case one group has fewer cards left than it needs, down to none or even -1. That
    // alone makes the chance 0, however well the other groups stand and even when the turns draw
    // the whole deck.
    const ShortGroupCase cases[] = {
        {10, {{2, 3}}},
        {10, {{4, 1}, {1, 2}}},
        {5, {{5, 1}, {0, 1}}},
        {7, {{3, 1}, {-1, 1}}},
        {INT_MAX, {{1000000, 1}, {2, 3}, {500000000, 2}}},
    };
    for (const ShortGroupCase& c : cases)
        for (int turns : {1, 2, 3, 5, 10, 100, INT_MAX})
            EXPECT_EQ(chanceToMeetWithinTurns(c.groups, c.cardsLeft, turns), 0)
                << describe(c.groups, c.cardsLeft, turns);
}

TEST(OddsOfGroupsTest, NothingToMeetIsCertainAndNoDrawMeetsANeed) {
    // With no groups nothing can fail, so the chance is 1000 even for an empty deck and no draw.
    EXPECT_EQ(chanceToMeetWithinTurns({}, 40, 1), 1000);
    EXPECT_EQ(chanceToMeetWithinTurns({}, 0, 0), 1000);
    // A need of zero or less is met before the first draw.
    EXPECT_EQ(chanceToMeetWithinTurns({{4, 0}, {3, -2}}, 40, 3), 1000);
    EXPECT_EQ(chanceToMeetWithinTurns({{4, 1}}, 40, 0), 0);
    EXPECT_EQ(chanceToMeetWithinTurns({{4, 1}}, 40, -3), 0);
    EXPECT_EQ(chanceToMeetWithinTurns({{4, 1}}, 0, 5), 0);
    // Needs of 3 and 2 in 4 draws, with enough of each left.
    EXPECT_EQ(chanceToMeetWithinTurns({{10, 3}, {10, 2}}, 40, 4), 0);
    // Groups of more cards than the deck holds fill every draw.
    EXPECT_EQ(chanceToMeetWithinTurns({{30, 2}, {20, 1}}, 40, 3), 1000);
    // The needs add up to 3 cards, so two draws fall short however large the groups are.
    EXPECT_EQ(chanceToMeetWithinTurns({{30, 2}, {20, 1}}, 40, 2), 0);
}

// The chance in thousandths, summed in long double over the counts drawn from each group that
// meet the needs, each outcome's multinomial coefficient times its falling products over N's.
long double directChance(const std::vector<GroupNeed>& groups, std::int64_t cardsLeft, int turns) {
    const int drawn = static_cast<int>(std::min<std::int64_t>(turns, cardsLeft));
    // Cards outside the groups. Kept in 64 bits and positive for the groups used below, whose
    // sizes add up to less than INT_MAX.
    std::int64_t rest = cardsLeft;
    for (const GroupNeed& group : groups)
        rest -= group.left;
    long double sum = 0;
    std::vector<int> counts;
    // A lambda cannot call itself by name, so it receives itself as the argument self. Each level
    // fixes the count for one group, and taken is the number of draws already used.
    const auto addOutcomes = [&](const auto& self, std::size_t group, int taken) -> void {
        if (group == groups.size()) {
            long double chance = 1;
            int place = 0;
            // The factors (place + 1) / (i + 1) build the multinomial coefficient while (cards -
            // i) / (cardsLeft - place) builds the falling products, so no large factorial appears.
            // One card from a group of 2 and one from a rest of 2, in 4 cards: 2/4 * 1 and then
            // 2/3 * 2 give 2/3, the same as 2 * 2 / C(4, 2).
            const auto drawFrom = [&](std::int64_t cards, int count) {
                for (int i = 0; i < count; ++i, ++place)
                    chance *= static_cast<long double>(cards - i) * (place + 1) /
                              (static_cast<long double>(cardsLeft - place) * (i + 1));
            };
            for (std::size_t i = 0; i < groups.size(); ++i)
                drawFrom(groups[i].left, counts[i]);
            // The draws not given to a group come from the rest, so each outcome has exactly drawn
            // cards.
            drawFrom(rest, drawn - taken);
            sum += chance;
            return;
        }
        // Starting at the need leaves out failing outcomes, so whatever reaches the end is added.
        // A count above the group's cards does no harm: the factor cards - i becomes 0 and with it
        // the outcome's chance.
        for (int count = groups[group].need; taken + count <= drawn; ++count) {
            counts.push_back(count);
            self(self, group + 1, taken + count);
            counts.pop_back();
        }
    };
    addOutcomes(addOutcomes, 0, 0);
    return sum * 1000;
}

TEST(OddsOfGroupsTest, HugeCountsAgreeWithLongDoubleSums) {
    // The needs add up to 12 here, to 10 in tenInAll and to 7 in fewCopies. The turns below lie on
    // both sides of these sums, so both impossible and barely possible draws are covered.
    const std::vector<GroupNeed> threeEach = {
        {600000000, 3}, {600000000, 3}, {450000000, 3}, {450000000, 3}};
    const std::vector<GroupNeed> tenInAll = {
        {600000000, 3}, {600000000, 3}, {450000000, 2}, {450000000, 2}};
    const std::vector<GroupNeed> fewCopies = {{4, 1}, {1000, 2}, {1000000000, 3}, {INT_MAX / 3, 1}};
    for (const auto& groups : {threeEach, tenInAll, fewCopies})
        for (int turns : {1, 3, 10, 12, 13, 16, 20, 40}) {
            const std::int64_t chance = chanceToMeetWithinTurns(groups, INT_MAX, turns);
            // The function returns whole thousandths, so rounding alone may put it half a unit
            // from the sum; the small extra allows for error in the long double arithmetic.
            EXPECT_NEAR(static_cast<long double>(chance), directChance(groups, INT_MAX, turns),
                        0.5 + 1e-9)
                << describe(groups, INT_MAX, turns);
            // The order in which the groups are given must not change the result.
            const std::vector<GroupNeed> reversed(groups.rbegin(), groups.rend());
            EXPECT_EQ(chanceToMeetWithinTurns(reversed, INT_MAX, turns), chance);
        }
    // Ten draws have to split exactly as 3, 3, 2 and 2. That still happens in about 2.3 % of the
    // draws, so a result of 0 would mean the outcome was lost.
    EXPECT_GT(chanceToMeetWithinTurns(tenInAll, INT_MAX, 10), 0);
}

TEST(OddsOfGroupsTest, ExpectedTurnOfTheNeedMatchesTheAverageOverEveryPlacing) {
    for (int cardsLeft = 1; cardsLeft <= 12; ++cardsLeft) {
        // By copies and need, the placings of the copies and the sum of the need-th copy's turns.
        std::vector<std::uint64_t> placings(cardsLeft + 1);
        // The second index is the need, 1 to 3; index 0 stays unused.
        std::vector<std::vector<std::uint64_t>> turnSums(cardsLeft + 1,
                                                         std::vector<std::uint64_t>(4));
        // Bit turn - 1 of copiesAt tells whether a copy is drawn on that turn, so the loop covers
        // each placing once and placings[copies] ends as C(cardsLeft, copies).
        for (unsigned copiesAt = 0; copiesAt < (1u << cardsLeft); ++copiesAt) {
            const int copies = std::popcount(copiesAt);
            ++placings[copies];
            int seen = 0;
            // Stops after the third copy, the highest need checked. For two copies in three cards,
            // the second comes at turns 2, 3 and 3: a sum of 8 over 3 placings, so 80 / 3 tenths
            // round to 27.
            for (int turn = 1; turn <= cardsLeft && seen < 3; ++turn)
                if ((copiesAt >> (turn - 1)) & 1u)
                    turnSums[copies][++seen] += turn;
        }
        for (int copies = 0; copies <= cardsLeft; ++copies)
            for (int need = 1; need <= 3; ++need)
                ASSERT_EQ(expectedTurnsTenths(copies, cardsLeft, need),
                          copies < need
                              ? -1
                              : roundedHalfToEven(turnSums[copies][need] * 10, placings[copies]))
                    << need << " of " << copies << " in " << cardsLeft;
    }
}

TEST(OddsOfGroupsTest, ExpectedTurnOfHugeCountsIsExact) {
    // The need-th copy comes on average at turn need * (cards + 1) / (copies + 1). The result in
    // tenths no longer fits in 32 bits, nor would the product.
    EXPECT_EQ(expectedTurnsTenths(1 << 30, INT_MAX, 1 << 30), 21474836460); // just over 2^31 - 2
    EXPECT_EQ(expectedTurnsTenths(INT_MAX, INT_MAX, 3), 30);
    EXPECT_EQ(expectedTurnsTenths(3, INT_MAX, 3), 16106127360);
    // 2 * 2^31 / 3 turns is 14316557653.3 tenths, rounded down.
    EXPECT_EQ(expectedTurnsTenths(2, INT_MAX, 2), 14316557653);
    // A need of 0 has no turn at which it is met, and an empty deck has no turns at all; both give
    // -1.
    EXPECT_EQ(expectedTurnsTenths(5, 8, 0), -1);
    EXPECT_EQ(expectedTurnsTenths(5, 0, 2), -1);
}

TEST(OddsOfGroupsTest, TooltipTextForANeedOfTwo) {
    // 6/153, 88/816 and 2562/8568 of the draws hold two of the four; the second comes at 2 * 19/5.
    EXPECT_EQ(oddsOverTheNextTurns(4, 18, 2),
              "Next turn 0.0% \xB7 2 turns 3.9% \xB7 3 turns 10.8% \xB7 5 turns 29.9% \xB7 "
              "expected in 7.6 turns");
    // A single copy cannot meet a need of two, so the expected turn is left out and the text ends
    // with the chances.
    EXPECT_EQ(oddsOverTheNextTurns(1, 18, 2),
              "Next turn 0.0% \xB7 2 turns 0.0% \xB7 3 turns 0.0% \xB7 5 turns 0.0%");
}

// A plan's chance counted over every ordering of a small deck: the cards of each group and the
// rest stand as labels, every distinct ordering of them as likely as another. Each group's count
// by its own deadline (or by the turns) is tallied once per deck, deadlines and turns, then each
// plan is judged over the tally, its drawn cards added to the count.
struct PlanDeck {
    int cardsLeft;
    // The sizes must add up to no more than cardsLeft; tallyOrderings would otherwise cut labels
    // off when it resizes to the deck.
    std::vector<std::int32_t> sizes;
    // For each setting, a deadline per group; 0 for none.
    std::vector<std::vector<int>> deadlines;
};

using CountTally = std::map<std::vector<int>, std::uint64_t>;

// For 3 copies in 6 cards and a deadline of 2, the 20 orderings tally as 4 with no copy in the
// first two places, 12 with one and 4 with two.
CountTally tallyOrderings(const PlanDeck& deck, const std::vector<int>& deadlines, int turns) {
    std::vector<int> labels;
    for (std::size_t g = 0; g < deck.sizes.size(); ++g)
        labels.insert(labels.end(), deck.sizes[g], int(g) + 1);
    // Fills the deck up with label 0 for the cards in no group.
    labels.resize(std::size_t(deck.cardsLeft), 0);
    // next_permutation reaches every ordering only when it starts from the ascending one, and the
    // zeros have just been added at the end. Equal labels are not told apart, so each distinct
    // ordering comes up once.
    std::sort(labels.begin(), labels.end());
    CountTally tally;
    do {
        std::vector<int> counts(deck.sizes.size());
        for (std::size_t g = 0; g < deck.sizes.size(); ++g) {
            // A group's own deadline replaces the turns asked, whether it is earlier or later; 0
            // falls back to the turns. The limit to cardsLeft keeps the loop inside labels.
            const int by = std::min(deadlines[g] > 0 ? deadlines[g] : turns, deck.cardsLeft);
            for (int place = 0; place < by; ++place)
                counts[g] += labels[std::size_t(place)] == int(g) + 1 ? 1 : 0;
        }
        ++tally[counts];
    } while (std::next_permutation(labels.begin(), labels.end()));
    return tally;
}

bool holds(const GroupPlan& group, int count) {
    // Conditions are judged on all copies held, those drawn before as well as those in the counted
    // places.
    const int held = group.drawn + count;
    switch (group.condition) {
    case Condition::AtLeast:
        return held >= group.count;
    case Condition::Exactly:
        return held == group.count;
    case Condition::AtMost:
        return held <= group.count;
    }
    return false;
}

std::int64_t talliedChance(const CountTally& tally, const std::vector<GroupPlan>& groups,
                           PlanJoin join) {
    std::uint64_t orderings = 0;
    std::uint64_t meeting = 0;
    // Each entry stands for as many orderings as its count says, so both sums grow by times, not
    // by one.
    for (const auto& [counts, times] : tally) {
        orderings += times;
        bool every = true;
        bool some = false;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            every = every && holds(groups[g], counts[g]);
            some = some || holds(groups[g], counts[g]);
        }
        if (join == PlanJoin::All ? every : some)
            meeting += times;
    }
    return roundedHalfToEven(meeting * 1000, orderings);
}

std::string describe(const std::vector<GroupPlan>& groups, int cardsLeft, int turns,
                     PlanJoin join) {
    // Indexed by the number of the condition, so the texts must stay in the order of the Condition
    // values.
    static const char* const kinds[] = {"at least ", "exactly ", "at most "};
    std::string text = join == PlanJoin::All ? "all of " : "any of ";
    for (const GroupPlan& group : groups)
        text += std::string(kinds[int(group.condition)]) + std::to_string(group.count) + " of " +
                std::to_string(group.left) + " with " + std::to_string(group.drawn) + " drawn by " +
                std::to_string(group.deadline) + ", ";
    return text + "in " + std::to_string(cardsLeft) + " within " + std::to_string(turns);
}

class PlanOddsTest : public ::testing::TestWithParam<PlanDeck> {};

// Every condition kind with counts 0 to 3 and 0 to 2 cards drawn for each group: all of them for
// one or two groups, a spread of them (a stride prime to their number) for more.
TEST_P(PlanOddsTest, EveryConditionDeadlineAndJoinMatchesCountedOrderings) {
    const PlanDeck& deck = GetParam();
    // Three conditions, four counts and three numbers of drawn cards make 36 options for a group.
    const std::size_t perGroup = 3 * 4 * 3;
    std::size_t combinations = 1;
    for (std::size_t g = 0; g < deck.sizes.size(); ++g)
        combinations *= perGroup;
    // 97 has no factor in common with 36 or its powers, so i * stride modulo combinations does not
    // repeat a code before all have come up.
    const std::size_t stride = deck.sizes.size() <= 2 ? 1 : 97;
    const std::size_t tried = std::min<std::size_t>(combinations, 400);
    for (const std::vector<int>& deadlines : deck.deadlines)
        for (int turns = 0; turns <= deck.cardsLeft + 1; ++turns) {
            // The tally depends only on the deck, deadlines and turns, so it is built once here
            // and serves all the plans and both joins below.
            const CountTally tally = tallyOrderings(deck, deadlines, turns);
            for (std::size_t i = 0; i < tried; ++i) {
                // Read as a number in base 36, with one digit for each group, the first group
                // taking the lowest.
                std::size_t code = (i * stride) % combinations;
                std::vector<GroupPlan> groups;
                for (std::size_t g = 0; g < deck.sizes.size(); ++g, code /= perGroup) {
                    // One option splits into three independent choices: option 29 gives 29 / 12 =
                    // 2 cards drawn, condition number 29 % 3 = 2 and a count of 29 / 3 % 4 = 1.
                    const std::size_t option = code % perGroup;
                    groups.push_back({deck.sizes[g], std::int32_t(option / 12),
                                      Condition(option % 3), std::int32_t(option / 3 % 4),
                                      deadlines[g]});
                }
                for (const PlanJoin join : {PlanJoin::All, PlanJoin::Any})
                    ASSERT_EQ(chanceOfPlans(groups, deck.cardsLeft, turns, join),
                              talliedChance(tally, groups, join))
                        << describe(groups, deck.cardsLeft, turns, join);
            }
        }
}

// Deadlines of 0 are mixed with real ones, so some groups follow the turns while others keep their
// own limit. The last deck has 9! / 16 = 22680 distinct orderings, walked once for each deadline
// setting and number of turns, so larger decks quickly become slow.
INSTANTIATE_TEST_SUITE_P(
    OddsOfSmallDecks, PlanOddsTest,
    ::testing::Values(PlanDeck{6, {3}, {{0}, {2}, {5}}},
                      PlanDeck{7, {2, 3}, {{0, 0}, {1, 4}, {3, 0}}},
                      PlanDeck{8, {2, 2}, {{2, 2}, {0, 5}, {6, 1}}},
                      PlanDeck{6, {3, 3}, {{0, 0}, {2, 4}}},
                      PlanDeck{8, {1, 2, 3}, {{0, 0, 0}, {1, 3, 5}, {4, 0, 2}}},
                      PlanDeck{9, {2, 2, 2, 1}, {{0, 0, 0, 0}, {2, 0, 4, 6}, {1, 3, 3, 8}}}));

TEST(PlanOddsTest, DrawnCardsCountTowardTheNeed) {
    // Seven of the group in 35 cards, two needed: 3.5 % to draw two more within two turns, but
    // with one drawn already, 36.5 % to hold the pair by then.
    EXPECT_EQ(chanceOfPlans({{7, 0, Condition::AtLeast, 2, 0}}, 35, 2), 35);
    // One more copy of seven is enough now: 1 - C(28, 2) / C(35, 2) = 1 - 378 / 595, or 36.5 %.
    EXPECT_EQ(chanceOfPlans({{7, 1, Condition::AtLeast, 2, 0}}, 35, 2), 365);
    EXPECT_EQ(chanceOfPlans({{7, 1, Condition::AtLeast, 2, 0}}, 35, 2),
              chanceWithinTurns(7, 35, 2));
    // A need met stays met, whatever the deck; "All groups" waits for the other.
    const GroupPlan met{7, 2, Condition::AtLeast, 2, 0};
    // An "at least" condition cannot be undone by later draws, so it counts as met as soon as the
    // drawn cards reach the count.
    EXPECT_TRUE(planMet(met));
    EXPECT_FALSE(planMet({7, 1, Condition::AtLeast, 2, 0}));
    EXPECT_FALSE(planMet({7, 0, Condition::AtMost, 1, 0})) << "a draw may still break it";
    for (int turns : {0, 1, 5})
        EXPECT_EQ(chanceOfPlans({met}, 35, turns), 1000);
    // A met plan needs no cards, so it stays certain in an empty deck.
    EXPECT_EQ(chanceOfPlans({met}, 0, 1), 1000);
    EXPECT_EQ(chanceOfPlans({met, {4, 0, Condition::AtLeast, 1, 0}}, 35, 2),
              chanceWithinTurns(4, 35, 2));
    EXPECT_EQ(chanceOfPlans({met, {4, 0, Condition::AtLeast, 1, 0}}, 35, 2, PlanJoin::Any), 1000);
    // Too many drawn already: "at most" and "exactly" can no longer hold.
    EXPECT_EQ(chanceOfPlans({{7, 2, Condition::AtMost, 1, 0}}, 35, 3), 0);
    EXPECT_EQ(chanceOfPlans({{7, 2, Condition::Exactly, 1, 0}}, 35, 3), 0);
    // With no plan there is none that could hold, so "any" gives 0.
    EXPECT_EQ(chanceOfPlans({}, 35, 3, PlanJoin::Any), 0);
}

// A deadline is a turn of the game: the turns gone bring it nearer, and once it has come the
// plan is judged on the cards drawn, met or missed, whatever the turns asked.
TEST(PlanOddsTest, ADeadlineIsATurnOfTheGame) {
    // The last two numbers of a plan are its deadline and the turns already gone: deadline 5 with
    // 3 gone leaves 2 draws, the same as deadline 2 at the start.
    for (int turns : {0, 1, 4})
        EXPECT_EQ(chanceOfPlans({{7, 0, Condition::AtLeast, 1, 5, 3}}, 35, turns),
                  chanceOfPlans({{7, 0, Condition::AtLeast, 1, 2}}, 35, turns));
    // Its second turn has passed without a copy drawn, so no later draw can help.
    const GroupPlan missed{7, 0, Condition::AtLeast, 1, 2, 2};
    // Three turns past the deadline with one copy drawn, within the one allowed; later copies no
    // longer count against it.
    const GroupPlan met{7, 1, Condition::AtMost, 1, 2, 5};
    EXPECT_EQ(drawsToDeadline(missed), 0);
    EXPECT_EQ(drawsToDeadline(met), 0) << "never below none";
    // -1 keeps a plan without a deadline apart from one whose deadline has come, which gives 0.
    EXPECT_EQ(drawsToDeadline({7, 0, Condition::AtLeast, 1, 0, 5}), -1) << "no deadline";
    EXPECT_EQ(planOutcome(missed), PlanOutcome::Missed);
    EXPECT_EQ(planOutcome(met), PlanOutcome::Met);
    // One draw remains before turn 3 and could bring a second copy, so "at most 1" is not settled
    // yet.
    EXPECT_EQ(planOutcome({7, 1, Condition::AtMost, 1, 3, 2}), PlanOutcome::Open);
    for (int turns : {0, 1, 5}) {
        EXPECT_EQ(chanceOfPlans({missed}, 35, turns), 0);
        EXPECT_EQ(chanceOfPlans({met}, 35, turns), 1000);
        EXPECT_EQ(chanceOfPlans({missed, met}, 35, turns, PlanJoin::Any), 1000);
    }
    EXPECT_EQ(oddsOverTheNextTurns(missed, 35), "Missed");
    EXPECT_EQ(oddsOverTheNextTurns(met, 35), "Met");
}

TEST(PlanOddsTest, HugeDecksStayExactUnderEveryCondition) {
    // Nothing drawn from 2^31 - 1 cards in three turns: at most 0 of a quarter of them is
    // (3/4)^3, near enough, 42.2 %; exactly one is 3 * (1/4) * (3/4)^2, 42.2 % too.
    const std::int32_t quarter = INT_MAX / 4;
    EXPECT_EQ(chanceOfPlans({{quarter, 0, Condition::AtMost, 0, 0}}, INT_MAX, 3), 422);
    // Both chances are close to 27/64 = 0.4219, and so round to the same 422.
    EXPECT_EQ(chanceOfPlans({{quarter, 0, Condition::Exactly, 1, 0}}, INT_MAX, 3), 422);
    EXPECT_EQ(chanceOfPlans({{quarter, 0, Condition::AtLeast, 1, 0}}, INT_MAX, 3),
              chanceWithinTurns(quarter, INT_MAX, 3));
    // A deadline beyond the deck is the whole deck.
    EXPECT_EQ(chanceOfPlans({{3, 0, Condition::Exactly, 3, 10}}, 5, 1), 1000);
}

TEST(CopiesNeededTest, SaysTheChanceWithACopyMoreAndLessAndTheFewestForNinetyPercent) {
    // \xB7 and the \xB1 used below are single bytes. A hex escape takes in every hex digit that
    // follows, which is why "\xB1" and "0.0)" have to stay separate literals.
    const std::string dot = " \xB7 ";
    // Without a deadline the text looks three turns ahead. A copy more or less replaces another
    // card, so the deck stays at 60: 5 copies give 1 - C(55, 3) / C(60, 3) = 23.3 %. With 31
    // copies the chance is 89.3 % and with 32 it is 90.4 %, so 32 is the fewest.
    EXPECT_EQ(copiesNeededText({4, 0, Condition::AtLeast, 1, 0}, 60),
              "With 4 copies by turn 3: 19.0%" + dot + "+1 copy: 23.3% (+4.3)" + dot +
                  "-1 copy: 14.5% (-4.5)" + dot + "90% with 32 copies");
    // "At most" keeps its chance with fewer copies: the most that keep 90% are the answer.
    EXPECT_EQ(copiesNeededText({4, 0, Condition::AtMost, 1, 0}, 60),
              "With 4 copies by turn 3: 99.0%" + dot + "+1 copy: 98.4% (-0.6)" + dot +
                  "-1 copy: 99.5% (+0.5)" + dot + "90% with at most 12 copies");
    const std::string none = copiesNeededText({4, 0, Condition::Exactly, 0, 0}, 60);
    // No copy in three draws has a chance of 90.2 % with 2 copies in the deck but only 85.5 % with
    // 3.
    EXPECT_EQ(none.substr(none.find("90%")), "90% with at most 2 copies") << none;
    // No difference has no sign.
    EXPECT_EQ(copiesNeededText({4, 0, Condition::AtMost, 3, 0}, 60),
              "With 4 copies by turn 3: 100.0%" + dot +
                  "+1 copy: 100.0% (\xB1"
                  "0.0)" +
                  dot +
                  "-1 copy: 100.0% (\xB1"
                  "0.0)" +
                  dot + "90% with at most 60 copies");
    // A plan met, or judged at its deadline, needs no copy.
    EXPECT_EQ(copiesNeededText({4, 2, Condition::AtLeast, 2, 0}, 60), "");
    // Its deadline of turn 2 has come, so the number of copies no longer matters.
    EXPECT_EQ(copiesNeededText({4, 0, Condition::AtMost, 1, 2, 2}, 60), "");
    // More copies first raise and then lower the chance of exactly one. It peaks at about 45.6 %
    // with 20 copies, so no number reaches 90 %.
    const std::string never = copiesNeededText({4, 0, Condition::Exactly, 1, 0}, 60);
    // The expected ending is 24 characters long.
    EXPECT_EQ(never.substr(never.size() - 24), "90%: not within the deck") << never;
    EXPECT_NE(copiesNeededText({2, 0, Condition::AtLeast, 3, 2}, 60).find("by turn 2"),
              std::string::npos)
        << "by the deadline";
    EXPECT_EQ(copiesNeededText({4, 0, Condition::AtLeast, 1, 0}, 0), "");
}

// The fewest copies found by halving are the fewest a count from none up finds, for every
// condition, count, cards drawn and deadline of small decks.
TEST(CopiesNeededTest, TheFewestCopiesAreThoseCountedOneByOne) {
    for (int cardsLeft = 1; cardsLeft <= 14; ++cardsLeft)
        for (const Condition condition :
             {Condition::AtLeast, Condition::Exactly, Condition::AtMost})
            for (std::int32_t count = 0; count <= 3; ++count)
                for (std::int32_t drawn = 0; drawn <= 1; ++drawn)
                    for (int deadline : {0, 1, 2, 5, 10}) {
                        // Mirrors the three turns that copiesNeededText assumes for a plan without
                        // a deadline.
                        const int turns = deadline > 0 ? deadline : 3;
                        // Half the deck is given as the present number of copies; the answer after
                        // "90%" must not depend on it.
                        const std::string text = copiesNeededText(
                            {cardsLeft / 2, drawn, condition, count, deadline}, cardsLeft);
                        if (condition == Condition::AtLeast && drawn >= count) {
                            ASSERT_EQ(text, "") << "met";
                            continue;
                        }
                        // "At most" and "exactly none" fall with more copies: the most that
                        // keep the aim, counted from the whole deck down.
                        const bool falling = condition == Condition::AtMost ||
                                             (condition == Condition::Exactly && drawn == count);
                        // Stands when no number of copies reaches the aim, for example "at most 0"
                        // with one card already drawn.
                        std::string expected = ": not within the deck";
                        // The first number of copies to reach the aim ends the search. Counting
                        // down from the whole deck thus finds the most allowed, and counting up
                        // from 0 the fewest needed.
                        for (std::int32_t step = 0; step <= cardsLeft; ++step) {
                            const std::int32_t copies = falling ? cardsLeft - step : step;
                            // 900 tenths are 90 %, compared after rounding.
                            if (chanceOfPlans({{copies, drawn, condition, count, turns}}, cardsLeft,
                                              turns) >= 900) {
                                expected = std::string(falling ? " with at most " : " with ") +
                                           std::to_string(copies) +
                                           (copies == 1 ? " copy" : " copies");
                                break;
                            }
                        }
                        // Only the ending is compared. The chances before it carry a decimal point
                        // ahead of their last digit, so the first "90%" in the text is the one
                        // that starts the ending.
                        ASSERT_EQ(text.substr(text.find("90%") + 3), expected)
                            << text << " in " << cardsLeft;
                    }
}

} // namespace
} // namespace zorvel
