// The matchup figures against small records worked by hand. Wilson's intervals used below:
// 2 of 3 0.20766 to 0.93851, 1 of 3 0.06149 to 0.79234, 1 of 2 0.09453 to 0.90547, 1 of 4
// 0.04559 to 0.69936, 3 of 5 0.23072 to 0.88238.
#include "record/Matchups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvel::record {
namespace {

constexpr double Near = 0.00005;

GameSummary game(std::int64_t ended, std::string opponent, WentFirst first, bool won,
                 std::string version) {
    GameSummary played;
    played.opponent = std::move(opponent);
    played.wentFirst = first;
    played.won = won;
    played.ended = ended;
    played.version = std::move(version);
    return played;
}

// A deck's seven games, given out of the order they ended in, as games merged from two
// computers may come:
//   ended  opponent    first     won   version
//   100    "Swarm"     player    won   v1
//   200    "swarm "    opponent  lost  v1
//   300    " SWARM"    player    won   v2
//   400    "Tide"      opponent  won   v2
//   500    ""          not said  lost  v2
//   600    "Tide"      player    lost  v1   (back to the first list)
//   700    "  "        opponent  lost  v1
std::vector<GameSummary> sevenGames() {
    return {game(400, "Tide", WentFirst::Opponent, true, "v2"),
            game(100, "Swarm", WentFirst::Player, true, "v1"),
            game(700, "  ", WentFirst::Opponent, false, "v1"),
            game(300, " SWARM", WentFirst::Player, true, "v2"),
            game(600, "Tide", WentFirst::Player, false, "v1"),
            game(200, "swarm ", WentFirst::Opponent, false, "v1"),
            game(500, "", WentFirst::NotSaid, false, "v2")};
}

std::vector<GameSummary> ofVersion(const std::string& version) {
    return gamesCounted(sevenGames(), {VersionsCounted::Which::Chosen, {version}});
}

void expectInterval(const Interval& interval, double low, double high) {
    EXPECT_NEAR(interval.low, low, Near);
    EXPECT_NEAR(interval.high, high, Near);
}

TEST(OpponentKindTest, TrimsBlanksAndIgnoresCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"Swarm", "swarm"},
        {" \tSWARM \r\n", "swarm"},
        {"Red  Aggro", "red  aggro"},
        // The letters of the game's code page fold too; a byte of a UTF-8 letter is no blank (à
        // ends in 0xA0, the no-break space of Windows-1252).
        {"\xC3\x89lan Vital\t", "\xC3\xA9lan vital"},
        {" Voil\xC3\xA0", "voil\xC3\xA0"},
        {"\xC3\x89"
         "CLAIR \xC3\x9E\xC3\x98RN",
         "\xC3\xA9"
         "clair \xC3\xBE\xC3\xB8rn"},
        // Š, Œ, Ž and Ÿ, which stand in 0x8A to 0x9F; the multiplication sign is no letter.
        {"\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8 \xC3\x97", "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF \xC3\x97"},
        // Letters the code page cannot hold stand as they are, and the ones it holds beside them
        // still fold; in text that is no UTF-8 the ASCII letters alone fold.
        {"\xD0\x96"
         "ar \xC3\x80",
         "\xD0\x96"
         "ar \xC3\xA0"},
        {"\xC9LITE", "\xC9lite"},
        {"", ""},
        {" \t\r\n", ""},
    };
    for (const auto& [given, kind] : cases)
        EXPECT_EQ(opponentKind(given), kind) << given;
}

TEST(MatchupsTest, GroupsSpellingsOfAKindAndOrdersByGames) {
    const Matchups table = matchups(sevenGames());
    // Swarm: 100 won, 200 lost, 300 won, shown as its latest spelling; Tide: 400 won, 600 lost;
    // not named: 500 and 700 lost, after Tide's as many games.
    ASSERT_EQ(table.rows.size(), 3U);
    const struct {
        std::string kind;
        std::string opponent;
        int games;
        int won;
    } expected[] = {{"swarm", "SWARM", 3, 2}, {"tide", "Tide", 2, 1}, {"", "", 2, 0}};
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        EXPECT_EQ(table.rows[row].kind, expected[row].kind) << row;
        EXPECT_EQ(table.rows[row].opponent, expected[row].opponent) << row;
        EXPECT_EQ(table.rows[row].tally.games, expected[row].games) << row;
        EXPECT_EQ(table.rows[row].tally.won, expected[row].won) << row;
        EXPECT_TRUE(table.rows[row].tooFewGames()) << row;
    }
    expectInterval(table.rows[0].tally.interval(), 0.20766, 0.93851);
}

TEST(MatchupsTest, WentFirstAgainstWentSecond) {
    const Matchups table = matchups(sevenGames());
    // First: 100 won, 300 won, 600 lost; second: 200 lost, 400 won, 700 lost; 500 in neither.
    EXPECT_EQ(table.bySide.first.games, 3);
    EXPECT_EQ(table.bySide.first.won, 2);
    EXPECT_EQ(table.bySide.second.games, 3);
    EXPECT_EQ(table.bySide.second.won, 1);
    // 2/3 - 1/3 = 0.33333;
    // low  0.33333 - sqrt((0.66667 - 0.20766)^2 + (0.79234 - 0.33333)^2) = -0.31580,
    // high 0.33333 + sqrt((0.93851 - 0.66667)^2 + (0.33333 - 0.06149)^2) =  0.71778.
    EXPECT_NEAR(table.bySide.difference(), 1.0 / 3, Near);
    expectInterval(table.bySide.interval(), -0.31580, 0.71778);
    EXPECT_TRUE(table.bySide.tooFewGames());
}

TEST(OpponentMixTest, SharesOfTheNamedAmongTheLastFiftyGames) {
    // Ten old Golem games, then fifty: 25 Swarm, 15 Tide, 5 golem and 5 not named.
    std::vector<GameSummary> games;
    std::int64_t ended = 0;
    for (const auto& [opponent, times] : std::vector<std::pair<std::string, int>>{
             {"Golem", 10}, {"Swarm", 24}, {"Tide", 15}, {"golem", 5}, {" ", 5}, {"SWARM ", 1}})
        for (int time = 0; time < times; ++time)
            games.push_back(game(++ended, opponent, WentFirst::NotSaid, true, "v1"));
    const OpponentMix mix = opponentMix(games);
    EXPECT_EQ(mix.games, 50);
    EXPECT_EQ(mix.notNamed, 5);
    // Over the 45 named: 25/45, 15/45, 5/45.
    ASSERT_EQ(mix.shares.size(), 3U);
    const struct {
        std::string kind;
        std::string opponent;
        int games;
        double share;
    } expected[] = {{"swarm", "SWARM", 25, 25.0 / 45},
                    {"tide", "Tide", 15, 15.0 / 45},
                    {"golem", "golem", 5, 5.0 / 45}};
    for (std::size_t at = 0; at < mix.shares.size(); ++at) {
        EXPECT_EQ(mix.shares[at].kind, expected[at].kind) << at;
        EXPECT_EQ(mix.shares[at].opponent, expected[at].opponent) << at;
        EXPECT_EQ(mix.shares[at].games, expected[at].games) << at;
        EXPECT_NEAR(mix.shares[at].share, expected[at].share, 1e-12) << at;
    }
}

struct ExpectedCase {
    const char* name;
    std::vector<GameSummary> deck;
    OpponentMix mix;
    double rate;
    double low;
    double high;
    double covered;
    int games;
    // Greyed: a matchup weighed in it stands on fewer than CardEffect::FewGames games.
    bool few;
};

class ExpectedRateTest : public ::testing::TestWithParam<ExpectedCase> {};

TEST_P(ExpectedRateTest, WeighsTheMatchupsByTheMix) {
    const ExpectedCase& expected = GetParam();
    const ExpectedRate rate = expectedRate(matchups(expected.deck), expected.mix);
    EXPECT_NEAR(rate.rate, expected.rate, Near);
    expectInterval(rate.interval, expected.low, expected.high);
    EXPECT_NEAR(rate.covered, expected.covered, Near);
    EXPECT_EQ(rate.games, expected.games);
    EXPECT_EQ(rate.tooFewGames(), expected.few);
}

std::vector<GameSummary> against(const std::string& opponent, int games, int won) {
    std::vector<GameSummary> deck;
    for (int at = 0; at < games; ++at)
        deck.push_back(game(at, opponent, WentFirst::NotSaid, at < won, "v1"));
    return deck;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ExpectedRateTest,
    ::testing::Values(
        // Swarm 2 of 3 and Tide 1 of 2; Golem never met: 40/45 = 0.88889 covered, weights
        // 25/40 = 0.625 and 15/40 = 0.375.
        // rate 0.625 * 0.66667 + 0.375 * 0.5 = 0.60417;
        // low  0.60417 - sqrt((0.625 * (0.66667 - 0.20766))^2 + (0.375 * (0.5 - 0.09453))^2)
        //    = 0.60417 - sqrt(0.28688^2 + 0.15205^2) = 0.27948;
        // high 0.60417 + sqrt((0.625 * (0.93851 - 0.66667))^2 + (0.375 * (0.90547 - 0.5))^2)
        //    = 0.60417 + sqrt(0.16990^2 + 0.15205^2) = 0.83217.
        ExpectedCase{"TheEveningsMix",
                     sevenGames(),
                     {50,
                      5,
                      {{"swarm", "Swarm", 25, 25.0 / 45},
                       {"tide", "Tide", 15, 15.0 / 45},
                       {"golem", "Golem", 5, 5.0 / 45}}},
                     0.60417,
                     0.27948,
                     0.83217,
                     40.0 / 45,
                     5,
                     true},
        // One kind: its own rate and Wilson interval.
        ExpectedCase{"OneKind",
                     against("Tide", 5, 3),
                     {5, 0, {{"tide", "Tide", 5, 1.0}}},
                     0.6,
                     0.23072,
                     0.88238,
                     1.0,
                     5,
                     false},
        // Two kinds of 4 games each, 8 in all: each rate weighed stands on too few. Wilson's
        // interval of 2 of 4 is 0.15004 to 0.84996; weights 0.5 and 0.5:
        // low 0.5 - sqrt(2 * (0.5 * 0.34996)^2) = 0.25254, high 0.74746.
        ExpectedCase{"FourGamesAgainstEachKind",
                     [] {
                         auto deck = against("Swarm", 4, 2);
                         for (const GameSummary& game : against("Tide", 4, 2))
                             deck.push_back(game);
                         return deck;
                     }(),
                     {8, 0, {{"swarm", "Swarm", 4, 0.5}, {"tide", "Tide", 4, 0.5}}},
                     0.5,
                     0.25254,
                     0.74746,
                     1.0,
                     8,
                     true},
        // Nothing of the mix met: nothing known.
        ExpectedCase{"NoneMet",
                     against("Swarm", 4, 4),
                     {5, 0, {{"tide", "Tide", 5, 1.0}}},
                     0,
                     0,
                     1,
                     0,
                     0,
                     true}),
    [](const auto& info) { return info.param.name; });

TEST(ComparisonTest, TwoVersionsSideBySide) {
    // v1: 100 won, 200 lost, 600 lost, 700 lost; v2: 300 won, 400 won, 500 lost.
    const std::string v1List = "4 Ember Drake\n2 Quartz Golem\n";
    const std::string v2List = "3 Ember Drake\n2 Quartz Golem\n1 Tidecaller\n";
    const Comparison comparison = compare({ofVersion("v1"), v1List}, {ofVersion("v2"), v2List});
    EXPECT_EQ(comparison.added, std::vector<std::string>{"1 Tidecaller"});
    EXPECT_EQ(comparison.removed, std::vector<std::string>{"1 Ember Drake"});
    EXPECT_EQ(comparison.overall.first.games, 4);
    EXPECT_EQ(comparison.overall.first.won, 1);
    EXPECT_EQ(comparison.overall.second.games, 3);
    EXPECT_EQ(comparison.overall.second.won, 2);
    // 1/4 - 2/3 = -0.41667;
    // low  -0.41667 - sqrt((0.25 - 0.04559)^2 + (0.93851 - 0.66667)^2) = -0.75679,
    // high -0.41667 + sqrt((0.69936 - 0.25)^2 + (0.66667 - 0.20766)^2) =  0.22568.
    EXPECT_NEAR(comparison.overall.difference(), -5.0 / 12, Near);
    expectInterval(comparison.overall.interval(), -0.75679, 0.22568);
    // In the Matchups table's order over both.
    ASSERT_EQ(comparison.byOpponent.size(), 3U);
    const struct {
        std::string opponent;
        Tally first;
        Tally second;
    } expected[] = {{"SWARM", {2, 1}, {1, 1}}, {"Tide", {1, 0}, {1, 1}}, {"", {1, 0}, {1, 0}}};
    for (std::size_t at = 0; at < comparison.byOpponent.size(); ++at) {
        const Comparison::Against& row = comparison.byOpponent[at];
        EXPECT_EQ(row.opponent, expected[at].opponent) << at;
        EXPECT_EQ(row.tallies.first.games, expected[at].first.games) << at;
        EXPECT_EQ(row.tallies.first.won, expected[at].first.won) << at;
        EXPECT_EQ(row.tallies.second.games, expected[at].second.games) << at;
        EXPECT_EQ(row.tallies.second.won, expected[at].second.won) << at;
    }
    // Tide: 0 of 1 against 1 of 1.
    EXPECT_NEAR(comparison.byOpponent[1].tallies.difference(), -1, Near);
    // A list not known: no cards said, the games still compared.
    const Comparison unknown = compare({ofVersion("v1"), ""}, {ofVersion("v2"), v2List});
    EXPECT_TRUE(unknown.added.empty());
    EXPECT_TRUE(unknown.removed.empty());
    EXPECT_EQ(unknown.overall.first.games, 4);
}

struct CountedCase {
    const char* name;
    VersionsCounted::Which which;
    std::vector<std::string> chosen;
    // The games kept, by their end, in the order given.
    std::vector<std::int64_t> ended;
};

class GamesCountedTest : public ::testing::TestWithParam<CountedCase> {};

TEST_P(GamesCountedTest, KeepsTheVersionsChosen) {
    std::vector<std::int64_t> ended;
    const VersionsCounted counted{GetParam().which,
                                  {GetParam().chosen.begin(), GetParam().chosen.end()}};
    for (const GameSummary& kept : gamesCounted(sevenGames(), counted))
        ended.push_back(kept.ended);
    EXPECT_EQ(ended, GetParam().ended);
}

using Which = VersionsCounted::Which;
INSTANTIATE_TEST_SUITE_P(
    Choices, GamesCountedTest,
    ::testing::Values(
        CountedCase{"All", Which::AllVersions, {}, {400, 100, 700, 300, 600, 200, 500}},
        // The newest game (700) is v1's, played again from 600 on after v2: v1's games from
        // before v2 (100, 200) are not since the last change.
        CountedCase{"SinceLastChange", Which::SinceLastChange, {}, {700, 600}},
        CountedCase{"OneChosen", Which::Chosen, {"v2"}, {400, 300, 500}},
        CountedCase{"UnknownChosenToo", Which::Chosen, {"v1", "v9"}, {100, 700, 600, 200}},
        CountedCase{"NoneChosen", Which::Chosen, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(MatchupsTest, AnEmptyRecordHasNoFigures) {
    const Matchups table = matchups({});
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.bySide.first.games + table.bySide.second.games, 0);
    EXPECT_EQ(table.bySide.difference(), 0);
    expectInterval(table.bySide.interval(), -1, 1);
    const OpponentMix mix = opponentMix({});
    EXPECT_EQ(mix.games, 0);
    EXPECT_TRUE(mix.shares.empty());
    const ExpectedRate rate = expectedRate(table, mix);
    EXPECT_EQ(rate.covered, 0);
    expectInterval(rate.interval, 0, 1);
    const std::vector<GameSummary> none;
    EXPECT_TRUE(compare({none, ""}, {none, ""}).byOpponent.empty());
    EXPECT_TRUE(gamesCounted({}, {Which::SinceLastChange, {}}).empty());
}

} // namespace
} // namespace zorvel::record
