// Which versions count in a deck's figures, kept with the deck in the record, and what the
// Games window reads with it: the deck's figures, and two versions or two decks side by side.
#include "record/GameRecord.h"

#include "record/DeckVersion.h"
#include "record/Matchups.h"
#include "record/RecordSchema.h"
#include "record/RecordView.h"
#include "record/Sqlite.h"

#include "OldSchemas.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace zorvel::record {
namespace {

using Which = VersionsCounted::Which;

const std::string FirstList = "3 Ember Drake\n2 Null Field\n";
const std::string SecondList = "4 Ember Drake\n2 Null Field\n";
const std::string WallList = "3 Ember Drake\n3 Quartz Sentinel\n";

PlayedGame played(const std::string& deck, const std::string& list, bool won, std::int64_t ended) {
    PlayedGame game;
    game.deckName = deck;
    game.listText = list;
    game.version = deckVersion(list);
    game.started = ended - 600;
    game.ended = ended;
    game.won = won;
    return game;
}

// "Ember Vanguard": its first version won 2 of 3, its second 3 of 4, then the first again won 1
// of 2 (the latest change took the deck back to it); "Quartz Wall" won 1 of 2.
class VersionsCountedTest : public ::testing::Test {
protected:
    VersionsCountedTest() {
        GameRecord record(path());
        for (const auto& [won, ended] : {std::pair{true, 1000}, {false, 1100}, {true, 1200}})
            record.add(played("Ember Vanguard", FirstList, won, ended));
        for (const auto& [won, ended] :
             {std::pair{true, 2000}, {true, 2100}, {false, 2200}, {true, 2300}})
            record.add(played("Ember Vanguard", SecondList, won, ended));
        for (const auto& [won, ended] : {std::pair{true, 3000}, {false, 3100}})
            record.add(played("Ember Vanguard", FirstList, won, ended));
        record.add(played("Quartz Wall", WallList, true, 1500));
        record.add(played("Quartz Wall", WallList, false, 2500));
    }

    std::string path() const { return folder.path("games.sqlite3"); }

    testing::TempFolder folder;
    const std::string first = deckVersion(FirstList);
    const std::string second = deckVersion(SecondList);
};

TEST_F(VersionsCountedTest, TheChoiceIsKeptWithTheDeckAcrossARestart) {
    const std::vector<std::pair<VersionsCounted, VersionsCounted>> cases = {
        {{Which::SinceLastChange, {}}, {Which::SinceLastChange, {}}},
        {{Which::Chosen, {first, second}}, {Which::Chosen, {first, second}}},
        // None chosen counts as every version: no deck counts no games.
        {{Which::Chosen, {}}, {Which::AllVersions, {}}},
        {{Which::AllVersions, {}}, {Which::AllVersions, {}}},
    };
    for (const auto& [kept, readBack] : cases) {
        GameRecord(path()).keepVersionsCounted("Ember Vanguard", kept);
        GameRecord record(path());
        const VersionsCounted read = record.versionsCounted("Ember Vanguard");
        EXPECT_EQ(read.which, readBack.which);
        EXPECT_EQ(read.chosen, readBack.chosen);
        // Another deck keeps its own: by name, every version until chosen otherwise.
        EXPECT_EQ(record.versionsCounted("Quartz Wall").which, Which::AllVersions);
        EXPECT_EQ(record.versionsCounted("A deck never played").which, Which::AllVersions);
    }
    // What went before leaves nothing behind.
    Database raw(path(), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM versions_counted_chosen"), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM versions_counted"), 0);
}

// A record of the sixth schema, which kept no versions counted, keeps them once opened.
TEST(VersionsCountedSchemaTest, ARecordOfTheSixthSchemaKeepsThemOnceOpened) {
    testing::TempFolder folder;
    const std::string path = folder.path("games.sqlite3");
    record::Database(path, 0).exec(testing::oldSchema(6));
    {
        GameRecord record(path);
        EXPECT_EQ(record.versionsCounted("Ember Vanguard").which, Which::AllVersions);
        record.keepVersionsCounted("Ember Vanguard", {Which::SinceLastChange, {}});
    }
    EXPECT_EQ(GameRecord(path).versionsCounted("Ember Vanguard").which, Which::SinceLastChange);
    EXPECT_EQ(Database(path, 0).number("PRAGMA user_version"), SchemaVersion);
}

struct CountedCase {
    const char* name;
    Which which;
    // Whether the second version alone is chosen.
    bool secondChosen;
    Since since;
    int games;
    int won;
    // Whether the figures say they count since the first version came back.
    bool sinceTheFirstAgain;
};

class CountedFiguresTest : public VersionsCountedTest,
                           public ::testing::WithParamInterface<CountedCase> {};

TEST_P(CountedFiguresTest, EveryFigureOfTheDeckCountsTheVersionsChosenInThePeriod) {
    const CountedCase& asked = GetParam();
    GameRecord record(path());
    VersionsCounted counted{asked.which, {}};
    if (asked.secondChosen)
        counted.chosen = {second};
    record.keepVersionsCounted("Ember Vanguard", counted);
    const RecordView view = readView(record, asked.since, "Ember Vanguard", std::nullopt);
    ASSERT_EQ(view.deck, std::optional<std::string>("Ember Vanguard"));
    EXPECT_EQ(view.counted.which, asked.which);
    EXPECT_EQ(view.countedTally.games, asked.games);
    EXPECT_EQ(view.countedTally.won, asked.won);
    EXPECT_EQ(static_cast<int>(view.deckGames.size()), asked.games);
    EXPECT_EQ(static_cast<int>(view.games.size()), asked.games);
    EXPECT_EQ(view.lastChange == first, asked.sinceTheFirstAgain);
    // The deck's row in the list of decks counts the same games.
    EXPECT_EQ(view.decks.at(0).name, "Ember Vanguard");
    EXPECT_EQ(view.decks.at(0).tally.games, asked.games);
    EXPECT_EQ(view.decks.at(0).tally.won, asked.won);
    // So do its cards: Ember Drake's games are the games counted.
    ASSERT_FALSE(view.cards.empty());
    EXPECT_EQ(view.cards.front().drawn.games + view.cards.front().notDrawn.games, asked.games);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CountedFiguresTest,
    ::testing::Values(
        CountedCase{"AllVersions", Which::AllVersions, false, std::nullopt, 9, 6, false},
        CountedCase{"AllVersionsInThePeriod", Which::AllVersions, false, 2150, 4, 2, false},
        // The latest unbroken run: the first version played again after the second.
        CountedCase{"SinceTheLastChange", Which::SinceLastChange, false, std::nullopt, 2, 1, true},
        // The last change is judged over every game; the period then takes its share of them.
        CountedCase{"SinceTheLastChangeInThePeriod", Which::SinceLastChange, false, 3050, 1, 0,
                    true},
        CountedCase{"TheSecondVersionChosen", Which::Chosen, true, std::nullopt, 4, 3, false},
        CountedCase{"TheSecondVersionInThePeriod", Which::Chosen, true, 2250, 1, 1, false}),
    [](const ::testing::TestParamInfo<CountedCase>& info) { return info.param.name; });

TEST_F(VersionsCountedTest, TwoVersionsSideBySideTheLaterFirst) {
    GameRecord record(path());
    // Asked in either order, the later version comes first: its difference is what the change
    // did.
    for (const auto& [one, other] : {std::pair{first, second}, std::pair{second, first}}) {
        const RecordView view =
            readView(record, std::nullopt, "Ember Vanguard", std::nullopt,
                     ComparisonAsked{ComparisonAsked::Of::Versions, one, other});
        ASSERT_TRUE(view.comparison);
        EXPECT_EQ(view.comparison->asked.first, second);
        EXPECT_EQ(view.comparison->asked.second, first);
        EXPECT_TRUE(view.comparison->listsKnown);
        const Comparison& figures = view.comparison->figures;
        // The second version won 3 of 4 (75 %, 30 to 95 %), the first 3 of 5 (60 %, 23 to 88 %):
        // 15 points better, Newcombe's interval -38 to +57 points.
        EXPECT_EQ(figures.overall.first.games, 4);
        EXPECT_EQ(figures.overall.first.won, 3);
        EXPECT_EQ(figures.overall.second.games, 5);
        EXPECT_EQ(figures.overall.second.won, 3);
        EXPECT_NEAR(figures.overall.difference(), 0.15, 1e-9);
        EXPECT_NEAR(figures.overall.interval().low, -0.381, 0.001);
        EXPECT_NEAR(figures.overall.interval().high, 0.572, 0.001);
        // What the first version has more of than the second.
        EXPECT_EQ(figures.removed, std::vector<std::string>{"1 Ember Drake"});
        EXPECT_TRUE(figures.added.empty());
    }
    // The period counts: after 2150 the second version has 2 games, the first 2.
    const RecordView view = readView(record, 2150, "Ember Vanguard", std::nullopt,
                                     ComparisonAsked{ComparisonAsked::Of::Versions, first, second});
    ASSERT_TRUE(view.comparison);
    EXPECT_EQ(view.comparison->figures.overall.first.games, 2);
    EXPECT_EQ(view.comparison->figures.overall.second.games, 2);
    // A version with no games in the period is not compared.
    EXPECT_FALSE(readView(record, 2500, "Ember Vanguard", std::nullopt,
                          ComparisonAsked{ComparisonAsked::Of::Versions, first, second})
                     .comparison);
}

TEST_F(VersionsCountedTest, TwoDecksSideBySideEachAsItCounts) {
    GameRecord record(path());
    record.keepVersionsCounted("Ember Vanguard", {Which::SinceLastChange, {}});
    const ComparisonAsked asked{ComparisonAsked::Of::Decks, "Ember Vanguard", "Quartz Wall"};
    const RecordView view = readView(record, std::nullopt, "Ember Vanguard", std::nullopt, asked);
    ASSERT_TRUE(view.comparison);
    EXPECT_EQ(view.comparison->asked.first, "Ember Vanguard");
    const Comparison& figures = view.comparison->figures;
    // Ember Vanguard since its last change: 1 of 2; Quartz Wall: 1 of 2.
    EXPECT_EQ(figures.overall.first.games, 2);
    EXPECT_EQ(figures.overall.second.games, 2);
    EXPECT_EQ(figures.overall.difference(), 0);
    // Each deck's list as it was last played.
    EXPECT_EQ(figures.removed, std::vector<std::string>{"2 Null Field"});
    EXPECT_EQ(figures.added, std::vector<std::string>{"3 Quartz Sentinel"});
    // Quartz Wall has no game after 2600: nothing to compare.
    EXPECT_FALSE(readView(record, 2600, "Ember Vanguard", std::nullopt, asked).comparison);
}

} // namespace
} // namespace zorvel::record
