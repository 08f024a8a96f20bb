// The record of games: versions of a deck, what a game keeps, the figures a player reads, and
// a database that cannot be used.
#include "record/GameRecord.h"

#include "base/RandomId.h"
#include "base/UtcTime.h"
#include "record/DeckVersion.h"
#include "record/GamesCsv.h"
#include "record/RecordStatistics.h"
#include "record/RecordView.h"
#include "record/Sqlite.h"

#include "FourthSchema.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>
#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;

// A deck as loaded: rows of names and counts, as the reader merged them.
std::string listOf(const std::vector<std::pair<std::string, int>>& rows) {
    RowList deck;
    for (const auto& [name, count] : rows)
        deck.add(name, std::make_unique<TDeck>(name, count));
    return deckListText(deck);
}

struct VersionCase {
    const char* name;
    std::vector<std::pair<std::string, int>> first;
    std::vector<std::pair<std::string, int>> second;
    bool same;
};

class DeckVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DeckVersionTest, SameCardsAndCountsAreOneVersion) {
    const std::string first = listOf(GetParam().first);
    const std::string second = listOf(GetParam().second);
    EXPECT_EQ(deckVersion(first) == deckVersion(second), GetParam().same) << first << second;
    EXPECT_EQ(deckVersion(first).size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DeckVersionTest,
    ::testing::Values(
        VersionCase{"LineOrder",
                    {{"Ember Drake", 3}, {"Null Field", 2}},
                    {{"Null Field", 2}, {"Ember Drake", 3}},
                    true},
        VersionCase{
            "ANameOnTwoRows", {{"Ember Drake", 3}}, {{"Ember Drake", 1}, {"Ember Drake", 2}}, true},
        VersionCase{"ACountChanged", {{"Ember Drake", 3}}, {{"Ember Drake", 4}}, false},
        VersionCase{
            "ACardAdded", {{"Ember Drake", 3}}, {{"Ember Drake", 3}, {"Null Field", 1}}, false},
        // The reader keeps names as written: another case is another card.
        VersionCase{"LetterCase", {{"Ember Drake", 3}}, {{"ember drake", 3}}, false}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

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

class GameRecordTest : public ::testing::Test {
protected:
    std::string databasePath() const { return folder.path("data/zorvel/games.sqlite3"); }

    PlayedGame game(const std::string& deck, bool won, std::vector<std::string> drawn,
                    std::int64_t ended,
                    std::vector<std::pair<std::string, int>> list = {{"Ember Drake", 3},
                                                                     {"Null Field", 2}}) const {
        const std::string text = listOf(list);
        return {deck,
                text,
                deckVersion(text),
                ended - 600,
                ended,
                won,
                std::move(drawn),
                {{"Null Field", 1}},
                "",
                {},
                "",
                "",
                "",
                {}};
    }

    testing::TempFolder folder;
};

TEST_F(GameRecordTest, AGameComesBackAsRecorded) {
    GameRecord record(databasePath());
    const auto id = record.add(
        game("Ember Vanguard", true, {"Ember Drake", "Null Field", "Ember Drake"}, 1765000000));
    record.add(game("Ember Vanguard", false, {"Null Field"}, 1765000900));
    record.setNote(id, "Opponent \"Quartz\", mulligan; Ærø");
    const auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(games[0].won) << "newest first";
    EXPECT_EQ(games[1].drawn,
              (std::vector<std::string>{"Ember Drake", "Null Field", "Ember Drake"}));
    EXPECT_EQ(games[1].note, "Opponent \"Quartz\", mulligan; Ærø");
    EXPECT_EQ(games[1].started, 1765000000 - 600);
    EXPECT_EQ(utcText(games[1].ended), "2025-12-06T05:46:40Z");

    const auto decks = record.decks();
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks[0].tally.games, 2);
    EXPECT_EQ(decks[0].tally.won, 1);
    EXPECT_EQ(decks[0].lastPlayed, 1765000900);

    record.remove(id);
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u);
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM drawn"), 1) << "its cards went too";
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

// A game taken out comes back whole when added again: deleting in the Games window undoes so.
// A change after one dated at the largest integer (a copy made up, a clock set wrong) is dated
// an integer too, a moment after the latest time a change may carry.
TEST_F(GameRecordTest, AChangeAfterOneAtTheLargestIntegerStaysAnInteger) {
    GameRecord record(databasePath());
    const std::string id = record.add(game("Ember Vanguard", true, {}, 1765000000));
    record.setNote(id, "first");
    record::Database(databasePath(), 0).exec("UPDATE changes SET at = 9223372036854775807");
    record.setNote(id, "second");
    EXPECT_TRUE(record.remove(id));
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM changes WHERE typeof(at) <> 'integer'"), 0);
    EXPECT_LE(raw.number("SELECT max(at) FROM changes"),
              record::latestChangeTime(millisecondsNow()) + 1);
}

// A statement over a file from outside that asks more work than the file's size can need is
// stopped, however endless; once the reading is over, the connection is bounded as before.
TEST_F(GameRecordTest, AReadingFromOutsideStopsAtWorkBeyondTheFilesSize) {
    const std::string path = folder.path("endless.sqlite3");
    record::Database(path, 0).exec(
        "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
        " SELECT i FROM n");
    record::Database outside(path, record::Database::Reading::Immutable, 0);
    constexpr const char* Counted = "SELECT COUNT(*) FROM (SELECT i FROM endless LIMIT 3000000)";
    {
        const record::OutsideReading bounded(
            outside, record::MaxRecordValueBytes,
            static_cast<std::int64_t>(fs::file_size(testing::pathOf(path))));
        try {
            outside.number("SELECT COUNT(*) FROM endless");
            ADD_FAILURE() << "read to its end";
        } catch (const record::SqliteError& error) {
            EXPECT_TRUE(record::OutsideReading::stopped(error)) << error.what();
        }
        EXPECT_THROW(outside.number(Counted), record::SqliteError) << "beyond the file's size";
    }
    EXPECT_EQ(outside.number(Counted), 3000000);

    // A Cancel asked meanwhile stops it too, before and after a reading, and is told as one.
    std::atomic<bool> cancelled{true};
    outside.stopWhen(&cancelled);
    for (const bool reading : {true, false}) {
        std::optional<record::OutsideReading> bounded;
        if (reading)
            bounded.emplace(outside, record::MaxRecordValueBytes, 1 << 20);
        try {
            outside.number(Counted);
            ADD_FAILURE() << "not cancelled";
        } catch (const record::SqliteError& error) {
            EXPECT_FALSE(record::OutsideReading::stopped(error)) << "a Cancel, not the file's";
        }
    }
}

TEST_F(GameRecordTest, AGameTakenOutComesBackWhole) {
    GameRecord record(databasePath());
    PlayedGame played = game("Ember Vanguard", true, {"Null Field", "Ember Drake"}, 1765000000);
    played.note = "close one";
    played.groups = {{2, "Openers \xc3\x86", 2, {"Null Field", "Ember Drake", "Orbital Lance"}},
                     {4, "Group 4", 1, {}}};
    const auto id = record.add(played);
    const PlayedGame taken = record.take(id).value();
    EXPECT_TRUE(record.games("Ember Vanguard").empty());
    EXPECT_FALSE(record.take(id)) << "gone once taken";
    EXPECT_EQ(taken.id, id);
    EXPECT_EQ(taken.deckName, played.deckName);
    EXPECT_EQ(taken.listText, played.listText);
    EXPECT_EQ(taken.version, played.version);
    EXPECT_EQ(std::tie(taken.started, taken.ended, taken.won),
              std::tie(played.started, played.ended, played.won));
    EXPECT_EQ(taken.drawn, played.drawn);
    EXPECT_EQ(taken.left, played.left);
    EXPECT_EQ(taken.note, "close one");
    EXPECT_EQ(taken.groups, played.groups);
    record.add(taken);
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u);
    EXPECT_EQ(record.games("Ember Vanguard")[0].groups, played.groups);
    EXPECT_EQ(record.take(id)->groups, played.groups) << "the same game, taken out again";
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM game_group_cards"), 0) << "its groups went too";
}

// A deck's groups come back whenever the deck is loaded again, by number; a group as every deck
// begins with it is not kept, one the player named or gave a need is, without cards too.
TEST_F(GameRecordTest, ADecksGroupsComeBackAsKept) {
    const std::vector<CardGroup> groups = {{1, "Openers", 1, {"Ember Drake", "Null Field"}},
                                           {2, "Group 2", 1, {}},
                                           {3, "Finishers \xc3\x86", 1, {}},
                                           {4, "Group 4", 2, {}}};
    {
        GameRecord record(databasePath());
        EXPECT_TRUE(record.deckGroups("Ember Vanguard").empty()) << "a deck the record lacks";
        record.keepDeckGroups("Ember Vanguard", groups);
        record.keepDeckGroups("Quartz Syndicate", {{1, "Walls", 3, {"Quartz Sentinel"}}});
        record.keepDeckGroups("Null Syndicate", {{2, "Expensive", 0, {}, Condition::AtMost, 3}});
    }
    GameRecord record(databasePath());
    EXPECT_EQ(record.deckGroups("Null Syndicate"),
              (std::vector<CardGroup>{{2, "Expensive", 0, {}, Condition::AtMost, 3}}))
        << "a condition and a deadline come back with the group";
    EXPECT_EQ(record.deckGroups("Ember Vanguard"),
              (std::vector<CardGroup>{groups[0], groups[2], groups[3]}));
    EXPECT_TRUE(record.decks().empty()) << "a deck without games is no deck played";

    record.keepDeckGroups("Ember Vanguard", {groups[2]});
    EXPECT_EQ(record.deckGroups("Ember Vanguard"), (std::vector<CardGroup>{groups[2]}));
    // Refused whole: what was kept stays.
    for (const std::vector<CardGroup>& refused :
         {std::vector<CardGroup>{groups[0], {5, "Fifth", 1, {}}},
          std::vector<CardGroup>{groups[0], {2, "Below no need", -1, {"Null Field"}}},
          std::vector<CardGroup>{groups[0], {2, "Late", 1, {}, Condition::AtMost, 11}},
          std::vector<CardGroup>{groups[0], {1, "Twice", 1, {"Null Field"}}}}) {
        EXPECT_THROW(record.keepDeckGroups("Ember Vanguard", refused), RecordError);
        EXPECT_EQ(record.deckGroups("Ember Vanguard"), (std::vector<CardGroup>{groups[2]}));
    }
    record.keepDeckGroups("Ember Vanguard", {groups[1]});
    EXPECT_TRUE(record.deckGroups("Ember Vanguard").empty());
    EXPECT_EQ(record.deckGroups("Quartz Syndicate").size(), 1u);
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM deck_group_cards"), 1) << "only the Walls' card";
}

#ifndef _WIN32
// What a spreadsheet or a script makes of the export: Python's csv module reads every field
// back, a comma, a quote, a line break and letters beyond ASCII included.
TEST_F(GameRecordTest, ARealCsvReaderReadsTheExportBack) {
    if (std::system("python3 -c 'import csv, json' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with its csv module is not installed";
    GameRecord record(databasePath());
    const std::string deck = "Quill, \"Rook\" \xc3\x86nigma";
    const auto first = record.add(game(deck, true, {"Ember Drake", "Null Field"}, 1765000000));
    const auto second = record.add(game("Ember Vanguard", false, {}, 1765000900));
    record.setNote(first, "said \"gg\",\r\nthen left");
    record.setNote(second, "=HYPERLINK(\"x\")");
    record.setOpponent(first, "Swarm, \"fast\"");
    record.setWentFirst(first, WentFirst::Player);
    record.setWentFirst(second, WentFirst::Opponent);
    const std::string csvPath = folder.path("games.csv");
    const GamesCsv csv = gamesCsv(record, "Desk, upstairs");
    EXPECT_EQ(csv.games, 2u) << "a note with a line break is one game";
    EXPECT_EQ(csv.text.substr(0, 3), "\xEF\xBB\xBF") << "spreadsheets know UTF-8 by its mark";
    std::ofstream(csvPath, std::ios::binary) << csv.text;
    const std::string script =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    print(json.dumps(list(csv.reader(f, strict=True)), ensure_ascii=True))\n";
    std::ofstream(folder.path("read.py")) << script;
    const std::string command =
        "python3 '" + folder.path("read.py") + "' '" + csvPath + "' > '" + folder.path("out") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string version = game(deck, true, {}, 0).version;
    const std::string expected =
        "[[\"Deck\", \"Version\", \"Started (UTC)\", \"Ended (UTC)\", \"Result\", "
        "\"Cards drawn\", \"Note\", \"Computer\", \"Game\", \"Opponent\", \"Went first\"], "
        "[\"Quill, \\\"Rook\\\" \\u00c6nigma\", \"" +
        version +
        "\", \"2025-12-06T05:36:40Z\", \"2025-12-06T05:46:40Z\", \"won\", "
        "\"Ember Drake; Null Field\", \"said \\\"gg\\\",\\r\\nthen left\", "
        "\"Desk, upstairs\", \"" +
        first +
        "\", \"Swarm, \\\"fast\\\"\", \"yes\"], "
        "[\"Ember Vanguard\", \"" +
        version +
        "\", \"2025-12-06T05:51:40Z\", \"2025-12-06T06:01:40Z\", \"lost\", \"\", "
        "\"'=HYPERLINK(\\\"x\\\")\", \"Desk, upstairs\", \"" +
        second + "\", \"\", \"no\"]]\n";
    EXPECT_EQ(testing::readFile(folder.path("out")), expected);
}
#endif

TEST_F(GameRecordTest, VersionsShowWhatChanged) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    record.add(game("Ember Vanguard", false, {}, 2000, {{"Ember Drake", 4}, {"Orbital Lance", 1}}));
    record.add(game("Ember Vanguard", true, {}, 3000));
    const auto versions = record.versions("Ember Vanguard");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].tally.games, 2);
    EXPECT_EQ(versions[1].added, (std::vector<std::string>{"1 Ember Drake", "1 Orbital Lance"}));
    EXPECT_EQ(versions[1].removed, (std::vector<std::string>{"2 Null Field"}));
    EXPECT_EQ(record.games("Ember Vanguard", versions[1].version).size(), 1u);
    const auto cards = record.cards("Ember Vanguard", versions[0].version);
    EXPECT_EQ(cards.size(), 2u);
}

// Five games of two decks and two versions worked by hand, asked about since three moments:
// Ember Vanguard won at 1000 (version A), lost at 2000 (version B, which drew Orbital Lance),
// won at 3000 (A); Quartz Wall won at 1500 and lost at 3500.
struct SinceCase {
    const char* name;
    Since since;
    // Ember Vanguard's games and wins, then Quartz Wall's (0 games: it is not among the decks).
    Tally ember;
    Tally quartz;
    // Ember Vanguard's games and wins of version A and of version B, its games newest first.
    Tally versionA;
    Tally versionB;
    std::vector<std::int64_t> emberEnded;
    // The cards drawn in Ember Vanguard's games of the period, as the card figures count them.
    int orbitalLanceDrawnIn;
};

class SinceTest : public GameRecordTest, public ::testing::WithParamInterface<SinceCase> {};

TEST_P(SinceTest, EveryFigureCountsTheGamesOfThePeriodAlone) {
    const SinceCase& period = GetParam();
    GameRecord record(databasePath());
    const std::vector<std::pair<std::string, int>> versionB{{"Ember Drake", 4},
                                                            {"Orbital Lance", 1}};
    record.add(game("Ember Vanguard", true, {"Ember Drake"}, 1000));
    record.add(game("Ember Vanguard", false, {"Orbital Lance"}, 2000, versionB));
    record.add(game("Ember Vanguard", true, {"Null Field"}, 3000));
    record.add(game("Quartz Wall", true, {}, 1500));
    record.add(game("Quartz Wall", false, {}, 3500));

    std::map<std::string, Tally> decks;
    for (const DeckSummary& deck : record.decks(period.since))
        decks[deck.name] = deck.tally;
    EXPECT_EQ(decks.count("Quartz Wall"), period.quartz.games > 0 ? 1u : 0u);
    EXPECT_EQ(decks["Ember Vanguard"].games, period.ember.games);
    EXPECT_EQ(decks["Ember Vanguard"].won, period.ember.won);
    EXPECT_EQ(decks["Quartz Wall"].games, period.quartz.games);
    EXPECT_EQ(decks["Quartz Wall"].won, period.quartz.won);

    // Every version stays, numbered as first played; its games are the period's.
    const auto versions = record.versions("Ember Vanguard", period.since);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].added, (std::vector<std::string>{"1 Ember Drake", "1 Orbital Lance"}));
    EXPECT_EQ(versions[0].tally.games, period.versionA.games);
    EXPECT_EQ(versions[0].tally.won, period.versionA.won);
    EXPECT_EQ(versions[1].tally.games, period.versionB.games);
    EXPECT_EQ(versions[1].tally.won, period.versionB.won);

    const auto games = record.games("Ember Vanguard", std::nullopt, period.since);
    std::vector<std::int64_t> ended;
    for (const GameSummary& game : games)
        ended.push_back(game.ended);
    EXPECT_EQ(ended, period.emberEnded);
    EXPECT_EQ(record.games("Ember Vanguard", versions[1].version, period.since).size(),
              std::size_t(period.versionB.games));
    const auto cards = cardsOfDeck(versions, games, std::nullopt);
    const auto lance = std::find_if(cards.begin(), cards.end(), [](const CardEffect& card) {
        return card.card == "Orbital Lance";
    });
    ASSERT_NE(lance, cards.end());
    EXPECT_EQ(lance->drawn.games, period.orbitalLanceDrawnIn);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, SinceTest,
    ::testing::Values(
        SinceCase{"EveryGame", std::nullopt, {3, 2}, {2, 1}, {2, 2}, {1, 0}, {3000, 2000, 1000}, 1},
        // A game that ended at the period's first second is in it.
        SinceCase{"SinceTheSecondGame", 2000, {2, 1}, {1, 0}, {1, 1}, {1, 0}, {3000, 2000}, 1},
        SinceCase{"AfterTheLastEmberGame", 3001, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {}, 0}),
    [](const ::testing::TestParamInfo<SinceCase>& info) { return std::string(info.param.name); });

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

// Each earlier schema is brought up to date; a newer one is left alone.
TEST_F(GameRecordTest, EarlierSchemasAreBroughtUpToDate) {
    fs::create_directories(folder.path("data/zorvel"));
    { record::Database empty(databasePath(), 0); }
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    EXPECT_EQ(record.decks().size(), 1u);
    EXPECT_FALSE(record.takeMovedAside());

    {
        record::Database newer(databasePath(), 0);
        newer.exec("PRAGMA user_version = " + std::to_string(SchemaVersion + 1));
    }
    GameRecord later(databasePath());
    EXPECT_THROW(later.decks(), RecordError);
    EXPECT_FALSE(later.takeMovedAside()) << "a newer program's record is kept as it is";
}

// A file in the record's place, made ready by `prepare`; what it returns stays alive while
// the record is opened (a lock held by another connection).
enum class Outcome { MovedAside, LeftAsItWas, Opened };

struct RecordFileCase {
    const char* name;
    std::function<std::shared_ptr<void>(const std::string&)> prepare;
    Outcome outcome;
};

// The record as a rollback-journal file alone, to be changed byte by byte.
void withoutJournal(const std::string& path) {
    record::Database database(path, 0);
    database.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    database.exec("PRAGMA journal_mode = DELETE");
}

class RecordFileTest : public GameRecordTest,
                       public ::testing::WithParamInterface<RecordFileCase> {};

// Only a file that is no database, or one SQLite's own check finds damaged, goes aside; every
// other trouble leaves the file as it is and says which file it is.
TEST_P(RecordFileTest, IsMovedAsideOnlyWhenItIsNoUsableDatabase) {
    {
        GameRecord record(databasePath());
        for (int game = 0; game < 40; ++game)
            record.add(this->game("Ember Vanguard", game % 2 == 0,
                                  std::vector<std::string>(30, "Ember Drake"), 1000 + game));
    }
    const auto held = GetParam().prepare(databasePath());
    const std::string before = testing::readFile(databasePath());
    GameRecord record(databasePath());
    if (GetParam().outcome == Outcome::Opened) {
        record.add(game("Quartz Syndicate", false, {}, 2000));
        EXPECT_FALSE(record.takeMovedAside());
        EXPECT_EQ(record.decks().size(), 2u) << "every game is there";
        return;
    }
    if (GetParam().outcome == Outcome::MovedAside) {
        record.add(game("Quartz Syndicate", false, {}, 2000));
        const auto aside = record.takeMovedAside();
        ASSERT_TRUE(aside);
        EXPECT_EQ(aside->rfind(databasePath() + ".damaged-", 0), 0u) << *aside;
        EXPECT_TRUE(fs::exists(testing::pathOf(*aside)));
        ASSERT_EQ(record.decks().size(), 1u);
        EXPECT_EQ(record.decks()[0].name, "Quartz Syndicate");
        return;
    }
    try {
        record.add(game("Quartz Syndicate", false, {}, 2000));
        FAIL() << "the record took a game";
    } catch (const RecordError& error) {
        EXPECT_NE(std::string(error.what()).find(databasePath()), std::string::npos)
            << "the message names the file: " << error.what();
    }
    EXPECT_FALSE(record.takeMovedAside());
    EXPECT_EQ(testing::readFile(databasePath()), before) << "the file is as it was";
    for (const auto& entry : fs::directory_iterator(testing::pathOf(folder.path("data/zorvel"))))
        EXPECT_EQ(testing::utf8Of(entry.path().filename()).find(".damaged-"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordFileTest,
    ::testing::Values(RecordFileCase{"NotADatabase",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         fs::remove(testing::pathOf(path + "-wal"));
                                         fs::remove(testing::pathOf(path + "-shm"));
                                         std::ofstream(testing::pathOf(path), std::ios::binary)
                                             << std::string(8192, 'x');
                                         return nullptr;
                                     },
                                     Outcome::MovedAside},
                      RecordFileCase{"TruncatedHeader",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         withoutJournal(path);
                                         fs::resize_file(testing::pathOf(path), 60);
                                         return nullptr;
                                     },
                                     Outcome::MovedAside},
                      RecordFileCase{"CutShort",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         withoutJournal(path);
                                         fs::resize_file(testing::pathOf(path), 5000);
                                         return nullptr;
                                     },
                                     Outcome::MovedAside},
                      RecordFileCase{"APageDamaged",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         withoutJournal(path);
                                         std::fstream file(testing::pathOf(path),
                                                           std::ios::in | std::ios::out |
                                                               std::ios::binary);
                                         file.seekp(4 * 4096 + 8);
                                         file << std::string(2000, '\xA5');
                                         return nullptr;
                                     },
                                     Outcome::MovedAside},
                      // A view the player added with SQL newer than this SQLite reads (an ordered
                      // group_concat came with 3.44; QUALIFY stands in for what is newer still).
                      RecordFileCase{
                          "ASchemaThisSqliteCannotParse",
                          [](const std::string& path) -> std::shared_ptr<void> {
                              record::Database database(path, 0);
                              const bool ordered = [] {
                                  try {
                                      record::Database probe(":memory:", 0);
                                      probe.exec("SELECT group_concat(1 ORDER BY 1)");
                                      return true;
                                  } catch (const record::SqliteError&) {
                                      return false;
                                  }
                              }();
                              const std::string view =
                                  ordered ? "SELECT name FROM cards QUALIFY 1"
                                          : "SELECT group_concat(name ORDER BY name) FROM cards";
                              database.exec("PRAGMA writable_schema = ON");
                              database.exec(
                                  "INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql)"
                                  " VALUES ('view', 'cards_by_name', 'cards_by_name', 0,"
                                  " 'CREATE VIEW cards_by_name AS " +
                                  view + "')");
                              return nullptr;
                          },
                          Outcome::LeftAsItWas},
                      RecordFileCase{"ANewerVersion",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         record::Database database(path, 0);
                                         database.exec("PRAGMA user_version = " +
                                                       std::to_string(SchemaVersion + 1));
                                         return nullptr;
                                     },
                                     Outcome::LeftAsItWas},
                      RecordFileCase{"LockedByAnotherProgram",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         auto other = std::make_shared<record::Database>(path, 0);
                                         other->exec("PRAGMA locking_mode = EXCLUSIVE");
                                         other->exec("BEGIN EXCLUSIVE");
                                         other->exec("UPDATE games SET note = 'held' WHERE id = 1");
                                         return other;
                                     },
                                     Outcome::LeftAsItWas},
                      RecordFileCase{"ANegativeVersion",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         record::Database(path, 0).exec("PRAGMA user_version = -1");
                                         return nullptr;
                                     },
                                     Outcome::LeftAsItWas},
                      // A row another program wrote against a rule of its table is the content's,
                      // not damage to the file.
                      RecordFileCase{"ARowBreakingACheck",
                                     [](const std::string& path) -> std::shared_ptr<void> {
                                         record::Database database(path, 0);
                                         database.exec("PRAGMA ignore_check_constraints = ON");
                                         database.exec(
                                             "UPDATE games SET result = 'draw' WHERE id = 1");
                                         return nullptr;
                                     },
                                     Outcome::Opened}),
    [](const ::testing::TestParamInfo<RecordFileCase>& info) {
        return std::string(info.param.name);
    });

// Another program holds the database past the busy wait: the result is refused whole, and
// comes in once the other lets go.
TEST_F(GameRecordTest, ADatabaseLockedElsewhereRefusesTheResultWhole) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    {
        record::Database other(databasePath(), 0);
        other.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(record.add(game("Ember Vanguard", false, {"Null Field"}, 2000)), RecordError);
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u);
    record.add(game("Ember Vanguard", false, {"Null Field"}, 2000));
    EXPECT_EQ(record.games("Ember Vanguard").size(), 2u);
}

#ifndef _WIN32
// A folder that takes no writes refuses the result, names the record, and leaves it as it was.
// Root writes every folder its rights allow: there the folder is a file system mounted read-only.
TEST_F(GameRecordTest, AReadOnlyFolderRefusesTheResultAndKeepsTheRecord) {
    const std::string place = folder.path("data/zorvel");
    fs::create_directories(place);
    const bool root = testing::runningAsRoot();
    if (root && ::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=4m,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                     << "); as root the read-only folder needs mount rights";
    GameRecord(databasePath()).add(game("Ember Vanguard", true, {}, 1000));
    if (root)
        ASSERT_EQ(::mount("tmpfs", place.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    else
        fs::permissions(place, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string before = testing::readFile(databasePath());
    GameRecord record(databasePath());
    try {
        record.add(game("Ember Vanguard", false, {}, 2000));
        ADD_FAILURE() << "a read-only folder took the result";
    } catch (const RecordError& error) {
        EXPECT_NE(std::string(error.what()).find(place), std::string::npos) << error.what();
    }
    EXPECT_FALSE(record.takeMovedAside());
    EXPECT_EQ(testing::readFile(databasePath()), before);
    if (root)
        ::umount2(place.c_str(), MNT_DETACH);
    else
        fs::permissions(place, fs::perms::owner_all);
}

TEST_F(GameRecordTest, AFullDiskRefusesTheResultWhole) {
    const std::string mount = folder.path("full");
    fs::create_directories(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                     << "); the full-disk case needs root with mount rights";
    GameRecord record(mount + "/games.sqlite3");
    record.add(game("Ember Vanguard", true, {}, 1000));
    {
        std::ofstream filler(mount + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }
    std::vector<std::string> many(5000, std::string(200, 'c'));
    EXPECT_THROW(record.add(game("Ember Vanguard", false, many, 2000)), RecordError);
    fs::remove(mount + "/filler");
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u) << "nothing half-written";
    ::umount2(mount.c_str(), MNT_DETACH);
}

// A program killed between two results loses nothing that was confirmed and leaves nothing
// half-written.
TEST_F(GameRecordTest, AKillBetweenResultsLosesNothingConfirmed) {
    int confirmed[2];
    ASSERT_EQ(::pipe(confirmed), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        GameRecord record(databasePath());
        for (int round = 0;; ++round) {
            record.add(game("Ember Vanguard", round % 2 == 0, {"Ember Drake", "Null Field"},
                            1000 + round));
            [[maybe_unused]] const ssize_t told = ::write(confirmed[1], "y", 1);
        }
    }
    ::close(confirmed[1]);
    char byte = 0;
    int told = 0;
    while (told < 20 && ::read(confirmed[0], &byte, 1) == 1)
        ++told;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(confirmed[0], &byte, 1) == 1)
        ++told;
    ::close(confirmed[0]);
    GameRecord record(databasePath());
    const auto games = record.games("Ember Vanguard");
    EXPECT_GE(static_cast<int>(games.size()), told);
    EXPECT_FALSE(record.takeMovedAside());
    for (const GameSummary& game : games)
        EXPECT_EQ(game.drawn.size(), 2u) << "game " << game.id << " is half there";
}
#endif

// A game keeps its identity through deletion and undo in the Games window, and the identity
// is never another game's: W, X and A recorded, X and A deleted and brought back; A goes, X
// stays. A game added twice is there once.
TEST_F(GameRecordTest, AGameKeepsItsIdentityForEver) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    const std::string x = record.add(game("Ember Vanguard", false, {"Null Field"}, 2000));
    const std::string a = record.add(game("Ember Vanguard", true, {"Ember Drake"}, 3000));
    EXPECT_EQ(x.size(), 32u);
    EXPECT_NE(x, a);
    const PlayedGame takenX = record.take(x).value();
    const PlayedGame takenA = record.take(a).value();
    EXPECT_EQ(record.add(takenA), a);
    EXPECT_EQ(record.add(takenX), x);
    EXPECT_TRUE(record.remove(a));
    auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].id, x) << "the game taken back was A, and only A";
    EXPECT_EQ(games[0].drawn, (std::vector<std::string>{"Null Field"}));

    EXPECT_EQ(record.add(takenX), x);
    EXPECT_EQ(record.games("Ember Vanguard").size(), 2u) << "a game the record has is not added";
    EXPECT_FALSE(record.remove(a)) << "gone already";
}

// Whatever follows the record hears of each change it committed, and of nothing else.
TEST_F(GameRecordTest, EachCommittedChangeIsHeardOnce) {
    GameRecord record(databasePath());
    int heard = 0;
    record.setChangeListener([&heard] { ++heard; });
    const std::string x = record.add(game("Ember Vanguard", true, {}, 1000));
    const PlayedGame taken = record.take(x).value();
    record.add(taken);
    record.add(taken);
    record.setNote(x, "a long one");
    record.setNote(randomId(), "nobody's");
    EXPECT_TRUE(record.remove(x));
    EXPECT_FALSE(record.remove(x));
    record.keepDeckGroups("Ember Vanguard", {{1, "Drakes", 2, {"Ember Drake"}}});
    EXPECT_EQ(heard, 6) << "add, take, add again, note, remove, groups";
}

// A record of the first schema keeps its games, each given an identity of its own.
TEST_F(GameRecordTest, TheFirstSchemasGamesGetIdentities) {
    fs::create_directories(folder.path("data/zorvel"));
    {
        record::Database first(databasePath(), 0);
        first.exec("CREATE TABLE decks (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                   "CREATE TABLE versions (id INTEGER PRIMARY KEY, deck INTEGER NOT NULL"
                   " REFERENCES decks(id), digest TEXT NOT NULL, list TEXT NOT NULL,"
                   " UNIQUE (deck, digest));"
                   "CREATE TABLE games (id INTEGER PRIMARY KEY, version INTEGER NOT NULL"
                   " REFERENCES versions(id), started TEXT NOT NULL, ended TEXT NOT NULL,"
                   " result TEXT NOT NULL CHECK (result IN ('won', 'lost')),"
                   " note TEXT NOT NULL DEFAULT '');"
                   "CREATE INDEX games_by_version ON games(version, ended);"
                   "CREATE TABLE cards (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                   "CREATE TABLE drawn (game INTEGER NOT NULL REFERENCES games(id) ON DELETE"
                   " CASCADE, position INTEGER NOT NULL, card INTEGER NOT NULL REFERENCES"
                   " cards(id), PRIMARY KEY (game, position)) WITHOUT ROWID;"
                   "CREATE TABLE left_in_deck (game INTEGER NOT NULL REFERENCES games(id) ON"
                   " DELETE CASCADE, card INTEGER NOT NULL REFERENCES cards(id), copies INTEGER"
                   " NOT NULL, PRIMARY KEY (game, card)) WITHOUT ROWID;"
                   "INSERT INTO decks VALUES (1, 'Ember Vanguard');"
                   "INSERT INTO versions VALUES (1, 1, 'd1', '3 Ember Drake\n');"
                   "INSERT INTO games VALUES (1, 1, '2025-12-06T05:36:40Z',"
                   " '2025-12-06T05:46:40Z', 'won', 'first'), (2, 1, '2025-12-06T06:36:40Z',"
                   " '2025-12-06T06:46:40Z', 'lost', '');"
                   "INSERT INTO cards VALUES (1, 'Ember Drake');"
                   "INSERT INTO drawn VALUES (1, 1, 1), (2, 1, 1), (2, 2, 1);"
                   "PRAGMA user_version = 1;");
    }
    GameRecord record(databasePath());
    const auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].note, "first");
    EXPECT_EQ(games[0].drawn.size(), 2u) << "the cards drawn stay with their games";
    EXPECT_EQ(games[0].id.size(), 32u);
    EXPECT_NE(games[0].id, games[1].id);
    EXPECT_TRUE(record.remove(games[1].id));
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM drawn"), 2) << "the removed game's cards went";
    EXPECT_EQ(raw.text("PRAGMA foreign_key_check"), "");
}

// A record of the second schema keeps its games, which had no groups, and takes groups from then
// on.
TEST_F(GameRecordTest, TheSecondSchemasRecordTakesGroups) {
    fs::create_directories(folder.path("data/zorvel"));
    {
        record::Database second(databasePath(), 0);
        second.exec("CREATE TABLE decks (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                    "CREATE TABLE versions (id INTEGER PRIMARY KEY, deck INTEGER NOT NULL"
                    " REFERENCES decks(id), digest TEXT NOT NULL, list TEXT NOT NULL,"
                    " UNIQUE (deck, digest));"
                    "CREATE TABLE cards (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                    "CREATE TABLE drawn (game INTEGER NOT NULL REFERENCES games(id) ON DELETE"
                    " CASCADE, position INTEGER NOT NULL, card INTEGER NOT NULL REFERENCES"
                    " cards(id), PRIMARY KEY (game, position)) WITHOUT ROWID;"
                    "CREATE TABLE left_in_deck (game INTEGER NOT NULL REFERENCES games(id) ON"
                    " DELETE CASCADE, card INTEGER NOT NULL REFERENCES cards(id), copies INTEGER"
                    " NOT NULL, PRIMARY KEY (game, card)) WITHOUT ROWID;"
                    "CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, game TEXT NOT NULL"
                    " UNIQUE, version INTEGER NOT NULL REFERENCES versions(id), started TEXT NOT"
                    " NULL, ended TEXT NOT NULL, result TEXT NOT NULL CHECK (result IN ('won',"
                    " 'lost')), note TEXT NOT NULL DEFAULT '');"
                    "CREATE INDEX games_by_version ON games(version, ended);"
                    "INSERT INTO decks VALUES (1, 'Ember Vanguard');"
                    "INSERT INTO versions VALUES (1, 1, 'd1', '3 Ember Drake\n');"
                    "INSERT INTO games VALUES (1, '0f1e2d3c4b5a69788796a5b4c3d2e1f0', 1,"
                    " '2025-12-06T05:36:40Z', '2025-12-06T05:46:40Z', 'won', 'second');"
                    "INSERT INTO cards VALUES (1, 'Ember Drake');"
                    "INSERT INTO drawn VALUES (1, 1, 1);"
                    "PRAGMA user_version = 2;");
    }
    GameRecord record(databasePath());
    const auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    EXPECT_EQ(games[0].drawn, (std::vector<std::string>{"Ember Drake"}));
    EXPECT_TRUE(games[0].groups.empty());
    EXPECT_TRUE(record.groups("Ember Vanguard").empty());

    const CardGroup openers{1, "Openers", 1, {"Ember Drake"}};
    record.keepDeckGroups("Ember Vanguard", {openers});
    PlayedGame next = game("Ember Vanguard", false, {}, 1765000000);
    next.groups = {openers};
    record.add(next);
    EXPECT_EQ(record.deckGroups("Ember Vanguard"), std::vector<CardGroup>{openers});
    EXPECT_EQ(record.groups("Ember Vanguard").size(), 1u);
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.text("PRAGMA foreign_key_check"), "");
}

// A record of the fourth schema, its groups without conditions or deadlines: each comes back
// as "at least" its need, by no turn, with its cards, and takes conditions from then on.
TEST_F(GameRecordTest, TheFourthSchemasGroupsAreAtLeastTheirNeed) {
    const CardGroup walls{2, "Walls", 2, {"Quartz Sentinel", "Ember Drake"}};
    {
        GameRecord record(databasePath());
        PlayedGame played = game("Ember Vanguard", true, {"Ember Drake"}, 1765000000);
        played.groups = {walls};
        record.add(played);
        record.keepDeckGroups("Ember Vanguard", {walls});
    }
    {
        // The tables of groups as the fourth schema made them.
        record::Database raw(databasePath(), 0);
        testing::backToTheFourthSchema(raw);
    }
    GameRecord record(databasePath());
    EXPECT_EQ(record.deckGroups("Ember Vanguard"), std::vector<CardGroup>{walls});
    const auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].groups, std::vector<CardGroup>{walls});
    const CardGroup expensive{2, "Expensive", 0, {"Ember Drake"}, Condition::AtMost, 3};
    record.keepDeckGroups("Ember Vanguard", {expensive});
    EXPECT_EQ(record.deckGroups("Ember Vanguard"), std::vector<CardGroup>{expensive});
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.text("PRAGMA foreign_key_check"), "");
}

// A record of the sixth schema opens with its games saying no opponent, its changes kept, and
// takes an opponent and who went first from then on.
TEST_F(GameRecordTest, TheSixthSchemasGamesSayNoOpponentUntilGivenOne) {
    std::string id;
    {
        GameRecord record(databasePath());
        id = record.add(game("Ember Vanguard", true, {"Ember Drake"}, 1765000000));
        record.setNote(id, "close one");
    }
    {
        record::Database raw(databasePath(), 0);
        testing::backToTheSixthSchema(raw);
    }
    GameRecord record(databasePath());
    auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].note, "close one");
    EXPECT_EQ(games[0].opponent, "");
    EXPECT_EQ(games[0].wentFirst, WentFirst::NotSaid);
    record.setOpponent(id, "Swarm");
    record.setWentFirst(id, WentFirst::Player);
    games = record.games("Ember Vanguard");
    EXPECT_EQ(games[0].opponent, "Swarm");
    EXPECT_EQ(games[0].wentFirst, WentFirst::Player);
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM changes WHERE kind IN ('note', 'opponent',"
                         " 'went_first')"),
              3);
}

// Reads within one moment agree, whatever another program records between them.
TEST_F(GameRecordTest, AReadMomentSeesOneRecord) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {"Ember Drake"}, 1000));
    {
        const GameRecord::ReadMoment moment(record);
        const auto decks = record.decks();
        GameRecord other(databasePath());
        other.add(game("Ember Vanguard", false, {"Null Field"}, 2000));
        const auto games = record.games("Ember Vanguard");
        EXPECT_EQ(static_cast<int>(games.size()), decks[0].tally.games);
    }
    EXPECT_EQ(record.games("Ember Vanguard").size(), 2u) << "the next moment sees the new game";
}

#ifndef _WIN32
// The record is the player's alone, whatever the umask: its journals take its rights. A folder
// that others may write is not used.
TEST_F(GameRecordTest, TheRecordIsThePlayersAlone) {
    const mode_t umask = ::umask(0);
    {
        GameRecord record(databasePath());
        record.add(game("Ember Vanguard", true, {}, 1000));
        for (const char* file : {"", "-wal", "-shm"}) {
            struct stat status {};
            ASSERT_EQ(::stat((databasePath() + file).c_str(), &status), 0) << file;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << "games.sqlite3" << file;
        }
    }
    ::umask(umask);
    ::chmod(databasePath().c_str(), 0644);
    GameRecord older(databasePath());
    EXPECT_EQ(older.decks().size(), 1u);
    struct stat status {};
    ::stat(databasePath().c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "an earlier record's rights are taken back";

    fs::create_directories(folder.path("open/zorvel"));
    ::chmod(folder.path("open/zorvel").c_str(), 0777);
    GameRecord open(folder.path("open/zorvel/games.sqlite3"));
    EXPECT_THROW(open.add(game("Ember Vanguard", true, {}, 1000)), RecordError);
    EXPECT_FALSE(fs::exists(testing::pathOf(folder.path("open/zorvel/games.sqlite3"))));
}

// Two programs give their first result to a new record at the same moment, many times over:
// each takes the schema's steps once, and both games are recorded.
TEST_F(GameRecordTest, TwoProgramsBeginARecordAtOnce) {
    for (int round = 0; round < 30; ++round) {
        const std::string path = folder.path("round" + std::to_string(round) + "/games.sqlite3");
        int ready[2];
        int go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            char byte = 0;
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
            [[maybe_unused]] const ssize_t heard = ::read(go[0], &byte, 1);
            try {
                GameRecord(path).add(game("Ember Vanguard", true, {"Ember Drake"}, 1000));
            } catch (const RecordError& error) {
                std::fprintf(stderr, "second program: %s\n", error.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        std::optional<std::string> failure;
        try {
            GameRecord(path).add(game("Ember Vanguard", false, {"Null Field"}, 2000));
        } catch (const RecordError& error) {
            failure = error.what();
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            ::close(fd);
        EXPECT_FALSE(failure) << "round " << round << ": " << *failure;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        EXPECT_EQ(GameRecord(path).games("Ember Vanguard").size(), 2u) << "round " << round;
    }
}
#endif

// The Games window's reading keeps the deck and version asked for while the period still shows
// them, else falls back to the first deck and to every version.
struct ViewCase {
    const char* name;
    Since since;
    std::optional<std::string> deck;
    bool askTheLaterVersion;
    std::optional<std::string> shownDeck;
    bool laterVersionShown;
    std::size_t games;
};

class ReadViewTest : public GameRecordTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ReadViewTest, KeepsWhatWasChosenWhileThePeriodShowsIt) {
    const ViewCase& asked = GetParam();
    GameRecord record(databasePath());
    record.add(game("Quartz Wall", true, {}, 1000));
    record.add(game("Ember Vanguard", true, {}, 1500));
    record.add(game("Ember Vanguard", false, {}, 2000, {{"Ember Drake", 4}}));
    record.add(game("Ember Vanguard", true, {}, 3000));
    const std::string later = record.versions("Ember Vanguard").at(1).version;
    const RecordView view =
        readView(record, asked.since, asked.deck,
                 asked.askTheLaterVersion ? std::optional(later) : std::nullopt);
    EXPECT_EQ(view.deck, asked.shownDeck);
    EXPECT_EQ(view.version == std::optional(later), asked.laterVersionShown);
    EXPECT_EQ(view.games.size(), asked.games);
    if (view.deck) {
        EXPECT_EQ(view.deckGames.size(),
                  record.games(*view.deck, std::nullopt, asked.since).size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chosen, ReadViewTest,
    ::testing::Values(ViewCase{"DeckAndVersionKept", std::nullopt, "Ember Vanguard", true,
                               "Ember Vanguard", true, 1},
                      ViewCase{"NothingAskedTheFirstDeck", std::nullopt, std::nullopt, false,
                               "Ember Vanguard", false, 3},
                      ViewCase{"DeckOutOfThePeriodTheFirstDeck", 1200, "Quartz Wall", false,
                               "Ember Vanguard", false, 3},
                      ViewCase{"VersionWithoutGamesInThePeriodEveryVersion", 2500, "Ember Vanguard",
                               true, "Ember Vanguard", false, 1},
                      ViewCase{"NoDecksInThePeriodNothing", 5000, "Ember Vanguard", true,
                               std::nullopt, false, 0}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

} // namespace
} // namespace zorvel::record
