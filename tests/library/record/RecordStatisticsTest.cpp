// The figures a player reads: Wilson's and Newcombe's intervals worked by hand, and the folds
// of a deck's games into what each card and each group does for it.
#include "record/RecordStatistics.h"

#include "record/DeckVersion.h"
#include "record/GameRecord.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvel::record {
namespace {

struct IntervalCase {
    int won;
    int games;
    double low;
    double high;
};

class WilsonIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

// Worked by hand: centre (p + z^2/2n) / (1 + z^2/n), half-width
// z sqrt(p(1-p)/n + z^2/4n^2) / (1 + z^2/n), z = 1.96.
TEST_P(WilsonIntervalTest, MatchesTheFiguresWorkedByHand) {
    const Interval interval = wilsonInterval(GetParam().won, GetParam().games);
    EXPECT_NEAR(interval.low, GetParam().low, 0.0001);
    EXPECT_NEAR(interval.high, GetParam().high, 0.0001);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, WilsonIntervalTest,
    ::testing::Values(IntervalCase{0, 0, 0.0, 1.0}, IntervalCase{1, 1, 0.2065, 1.0},
                      IntervalCase{0, 10, 0.0, 0.2775}, IntervalCase{5, 10, 0.2366, 0.7634},
                      IntervalCase{10, 10, 0.7225, 1.0}, IntervalCase{60, 100, 0.5020, 0.6906}));

TEST(CardEffectTest, RatesWhenDrawnAndNotDrawn) {
    // Ember Drake drawn in 3 games (2 won), not drawn in 2 (0 won); Null Field the other way;
    // Orbital Lance never drawn.
    const std::vector<GameDraws> games = {{true, {"Ember Drake"}, {}},
                                          {true, {"Ember Drake", "Null Field"}, {}},
                                          {false, {"Ember Drake"}, {}},
                                          {false, {"Null Field"}, {}},
                                          {false, {}, {}}};
    std::vector<GameDraws> withHq = games;
    for (GameDraws& game : withHq)
        game.drawn.insert("Vanta Prime HQ");
    const auto effects =
        cardEffects(withHq, {"Ember Drake", "Null Field", "Orbital Lance", "Vanta Prime HQ"});
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(effects[0].card, "Ember Drake");
    EXPECT_EQ(effects[0].drawn.games, 3);
    EXPECT_DOUBLE_EQ(effects[0].drawn.rate(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(effects[0].notDrawn.rate(), 0.0);
    EXPECT_TRUE(effects[0].tooFewGames());
    EXPECT_EQ(effects[1].card, "Null Field");
    EXPECT_DOUBLE_EQ(effects[1].difference(), 0.5 - 1.0 / 3);
    EXPECT_EQ(effects[2].card, "Orbital Lance");
    EXPECT_EQ(effects[2].drawn.games, 0);
    EXPECT_EQ(effects[2].notDrawn.games, 5);
    // Drawn in every game, as a card the start puts in play is: nothing to compare it with.
    EXPECT_EQ(effects[3].card, "Vanta Prime HQ");
    EXPECT_FALSE(effects[3].comparable());
}

// Newcombe's worked examples (Statistics in Medicine 17, 1998, table II, method 10).
TEST(DifferenceIntervalTest, MatchesThePublishedFigures) {
    struct Case {
        Tally first;
        Tally second;
        double low;
        double high;
    };
    for (const Case& figures :
         {Case{{70, 56}, {80, 48}, 0.0524, 0.3339}, Case{{10, 9}, {10, 3}, 0.1705, 0.8090},
          Case{{56, 5}, {29, 0}, -0.0381, 0.1926}}) {
        const Interval interval = differenceInterval(figures.first, figures.second);
        EXPECT_NEAR(interval.low, figures.low, 0.00005) << figures.first.won;
        EXPECT_NEAR(interval.high, figures.high, 0.00005) << figures.first.won;
    }
    const Interval none = differenceInterval({0, 0}, {4, 2});
    EXPECT_EQ(none.low, -1.0) << "no games on one side";
    EXPECT_EQ(none.high, 1.0);
}

// Small records worked by hand: which games speak of a card, and whether its figure tells.
struct CardsCase {
    const char* name;
    // Each version's list, and its games: won, and the cards drawn.
    std::vector<std::pair<std::vector<std::pair<std::string, int>>,
                          std::vector<std::pair<bool, std::vector<std::string>>>>>
        versions;
    std::string card;
    Tally drawn;
    Tally notDrawn;
    bool telling;
};

class CardsOfDeckTest : public ::testing::TestWithParam<CardsCase> {};

TEST_P(CardsOfDeckTest, CountsOnlyTheGamesWhoseVersionHeldTheCard) {
    std::vector<VersionSummary> versions;
    std::vector<GameSummary> games;
    std::int64_t ended = 1000;
    for (const auto& [list, played] : GetParam().versions) {
        const std::string text = listOf(list);
        versions.push_back({deckVersion(text), text, {}, 0, 0, {}, {}});
        for (const auto& [won, drawn] : played)
            games.push_back({"", deckVersion(text), 0, ++ended, won, drawn, "", {}, "", {}, {}});
    }
    const auto effects = cardsOfDeck(versions, games, std::nullopt);
    const auto effect = std::find_if(effects.begin(), effects.end(),
                                     [](const CardEffect& e) { return e.card == GetParam().card; });
    ASSERT_NE(effect, effects.end());
    EXPECT_EQ(std::tie(effect->drawn.games, effect->drawn.won),
              std::tie(GetParam().drawn.games, GetParam().drawn.won));
    EXPECT_EQ(std::tie(effect->notDrawn.games, effect->notDrawn.won),
              std::tie(GetParam().notDrawn.games, GetParam().notDrawn.won));
    EXPECT_EQ(effect->telling(), GetParam().telling);
}

std::vector<std::pair<bool, std::vector<std::string>>> fiveGames(int won, const std::string& card) {
    std::vector<std::pair<bool, std::vector<std::string>>> games;
    for (int game = 0; game < 5; ++game)
        games.push_back({game < won, card.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{card}});
    return games;
}

std::vector<std::pair<bool, std::vector<std::string>>>
joined(std::vector<std::pair<bool, std::vector<std::string>>> first,
       const std::vector<std::pair<bool, std::vector<std::string>>>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Records, CardsOfDeckTest,
    ::testing::Values(
        // Version 1 without Orbital Lance: 1 of 5 won. Version 2 with it: 4 of 5 won drawn, 4
        // of 5 won not drawn. It did nothing; counting version 1 made it look like +40 %.
        CardsCase{"ACardAddedLater",
                  {{{{"Ember Drake", 3}}, fiveGames(1, "")},
                   {{{"Ember Drake", 3}, {"Orbital Lance", 1}},
                    joined(fiveGames(4, "Orbital Lance"), fiveGames(4, ""))}},
                  "Orbital Lance",
                  {5, 4},
                  {5, 4},
                  false},
        // Null Field left the deck in version 2: its games say nothing of it.
        CardsCase{"ACardRemovedLater",
                  {{{{"Null Field", 2}}, joined(fiveGames(5, "Null Field"), fiveGames(0, ""))},
                   {{{"Ember Drake", 3}}, fiveGames(5, "")}},
                  "Null Field",
                  {5, 5},
                  {5, 0},
                  true},
        // Drawn in every game, as a start card is: nothing to compare it with.
        CardsCase{"DrawnInEveryGame",
                  {{{{"Vanta Prime HQ", 1}}, fiveGames(3, "Vanta Prime HQ")}},
                  "Vanta Prime HQ",
                  {5, 3},
                  {0, 0},
                  false},
        CardsCase{"InNoGame",
                  {{{{"Ember Drake", 3}, {"Orbital Lance", 1}}, fiveGames(2, "Ember Drake")}},
                  "Orbital Lance",
                  {0, 0},
                  {5, 2},
                  false},
        // Too few games on one side to tell, however large the difference.
        CardsCase{"FewGamesDrawn",
                  {{{{"Ember Drake", 3}},
                    {{true, {"Ember Drake"}},
                     {true, {"Ember Drake"}},
                     {false, {}},
                     {false, {}},
                     {false, {}},
                     {false, {}},
                     {false, {}}}}},
                  "Ember Drake",
                  {2, 2},
                  {5, 0},
                  false}),
    [](const ::testing::TestParamInfo<CardsCase>& info) { return std::string(info.param.name); });

TEST(RunningWinRateTest, OverTheLastGamesOfTheSpan) {
    const std::vector<bool> won = {true, false, false, true, true};
    EXPECT_EQ(runningWinRates(won, 3), (std::vector<double>{1.0, 0.5, 1.0 / 3, 1.0 / 3, 2.0 / 3}));
    EXPECT_TRUE(runningWinRates({}, 10).empty());
}

// Eight games worked by hand, two groups: "at least 1 of Ember Drake, Null Field" (group 1) and
// "at least 2 of Orbital Lance, Quartz Sentinel" (group 2, which game 6 had as "at least 1 of
// Orbital Lance": a plan of its own). A game speaks of a group only when it had the group at its
// start; a copy drawn counts once for each copy; a group whose cards changed between games is a
// row of its own.
struct GroupRow {
    int number;
    std::string name;
    std::int32_t leastNeed;
    std::int32_t mostNeed;
    Tally met;
    Tally notMet;
};

struct GroupsCase {
    const char* name;
    // Which version's games: none for every version's.
    std::optional<int> version;
    std::vector<GroupRow> rows;
};

class GroupsTest : public GameRecordTest, public ::testing::WithParamInterface<GroupsCase> {};

TEST_P(GroupsTest, CountTheGamesThatHadTheGroupByWhetherItsNeedWasMet) {
    const std::vector<std::pair<std::string, int>> lists[] = {
        {{"Ember Drake", 3}, {"Null Field", 2}, {"Orbital Lance", 2}, {"Quartz Sentinel", 1}},
        {{"Ember Drake", 3}, {"Null Field", 2}, {"Orbital Lance", 2}, {"Quartz Sentinel", 2}}};
    const CardGroup openers{1, "Openers", 1, {"Ember Drake", "Null Field"}};
    const CardGroup late{2, "Late game", 2, {"Orbital Lance", "Quartz Sentinel"}};
    const CardGroup finishers{2, "Finishers", 1, {"Orbital Lance"}};
    struct Played {
        int list;
        bool won;
        std::vector<std::string> drawn;
        std::vector<CardGroup> groups;
    };
    const Played played[] = {
        // Openers met, late game not.
        {0, true, {"Ember Drake", "Orbital Lance"}, {openers, late}},
        {0, false, {"Quartz Sentinel"}, {openers, late}},
        // Two copies of one card meet a need of two.
        {0, true, {"Orbital Lance", "Orbital Lance"}, {openers, late}},
        // Late game met, but the game did not have it.
        {0, true, {"Null Field", "Orbital Lance", "Quartz Sentinel"}, {openers}},
        {0, false, {"Ember Drake"}, {}},
        {0, false, {"Orbital Lance", "Ember Drake", "Ember Drake"}, {openers, finishers}},
        {1, true, {"Null Field", "Quartz Sentinel", "Orbital Lance"}, {openers, late}},
        {1, false, {"Ember Drake", "Quartz Sentinel"}, {late}}};
    GameRecord record(databasePath());
    std::int64_t ended = 1000;
    for (const Played& each : played) {
        PlayedGame next =
            game("Ember Vanguard", each.won, each.drawn, ended += 1000, lists[each.list]);
        next.groups = each.groups;
        record.add(next);
    }
    // The deck keeps group 1 under a name of its own, and a group 3 no game had.
    record.keepDeckGroups("Ember Vanguard", {{1, "Early plays", 1, openers.cards},
                                             {3, "Removal", 1, {"Ghost Protocol"}}});
    const std::optional<std::string> version =
        GetParam().version ? std::optional(deckVersion(listOf(lists[*GetParam().version])))
                           : std::nullopt;

    const std::vector<GroupEffect> groups = record.groups("Ember Vanguard", version);
    ASSERT_EQ(groups.size(), GetParam().rows.size());
    for (std::size_t row = 0; row < groups.size(); ++row) {
        const GroupEffect& effect = groups[row];
        const GroupRow& expected = GetParam().rows[row];
        EXPECT_EQ(std::tie(effect.number, effect.card, effect.leastNeed, effect.mostNeed),
                  std::tie(expected.number, expected.name, expected.leastNeed, expected.mostNeed));
        EXPECT_EQ(std::tie(effect.drawn.games, effect.drawn.won),
                  std::tie(expected.met.games, expected.met.won))
            << expected.name;
        EXPECT_EQ(std::tie(effect.notDrawn.games, effect.notDrawn.won),
                  std::tie(expected.notMet.games, expected.notMet.won))
            << expected.name;
        const Interval interval = differenceInterval(expected.met, expected.notMet);
        EXPECT_DOUBLE_EQ(effect.differenceInterval().low, interval.low) << expected.name;
        EXPECT_DOUBLE_EQ(effect.differenceInterval().high, interval.high) << expected.name;
        EXPECT_TRUE(effect.tooFewGames());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, GroupsTest,
    ::testing::Values(
        // Group 1 is named as the deck keeps it, each plan of group 2 as its latest game had it.
        GroupsCase{"EveryVersion",
                   std::nullopt,
                   {{1, "Early plays", 1, 1, {4, 3}, {2, 1}},
                    {2, "Late game", 2, 2, {2, 2}, {3, 1}},
                    {2, "Finishers", 1, 1, {1, 0}, {0, 0}}}},
        GroupsCase{"TheFirstVersion",
                   0,
                   {{1, "Early plays", 1, 1, {3, 2}, {2, 1}},
                    {2, "Late game", 2, 2, {1, 1}, {2, 1}},
                    {2, "Finishers", 1, 1, {1, 0}, {0, 0}}}},
        GroupsCase{
            "TheSecondVersion",
            1,
            {{1, "Early plays", 1, 1, {1, 1}, {0, 0}}, {2, "Late game", 2, 2, {1, 1}, {1, 0}}}}),
    [](const ::testing::TestParamInfo<GroupsCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvel::record
