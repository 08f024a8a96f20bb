// The record's schema: each earlier one brought up to date with its games kept, a newer one left
// alone.
#include "record/GameRecord.h"

#include "record/Sqlite.h"

#include "OldSchemas.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;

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

// A record of the first schema keeps its games, each given an identity of its own.
TEST_F(GameRecordTest, TheFirstSchemasGamesGetIdentities) {
    fs::create_directories(folder.path("data/zorvel"));
    {
        record::Database first(databasePath(), 0);
        first.exec(testing::oldSchema(1) +
                   "INSERT INTO decks VALUES (1, 'Ember Vanguard');"
                   "INSERT INTO versions VALUES (1, 1, 'd1', '3 Ember Drake\n');"
                   "INSERT INTO games VALUES (1, 1, '2025-12-06T05:36:40Z',"
                   " '2025-12-06T05:46:40Z', 'won', 'first'), (2, 1, '2025-12-06T06:36:40Z',"
                   " '2025-12-06T06:46:40Z', 'lost', '');"
                   "INSERT INTO cards VALUES (1, 'Ember Drake');"
                   "INSERT INTO drawn VALUES (1, 1, 1), (2, 1, 1), (2, 2, 1);");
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
        second.exec(testing::oldSchema(2) +
                    "INSERT INTO decks VALUES (1, 'Ember Vanguard');"
                    "INSERT INTO versions VALUES (1, 1, 'd1', '3 Ember Drake\n');"
                    "INSERT INTO games VALUES (1, '0f1e2d3c4b5a69788796a5b4c3d2e1f0', 1,"
                    " '2025-12-06T05:36:40Z', '2025-12-06T05:46:40Z', 'won', 'second');"
                    "INSERT INTO cards VALUES (1, 'Ember Drake');"
                    "INSERT INTO drawn VALUES (1, 1, 1);");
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
        testing::backToSchema(raw, 4);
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

// A record of the sixth schema with one game and its note, then `sql` run on it as a player's own
// tool might; the game's identity.
class SixthSchemaTest : public GameRecordTest {
protected:
    std::string sixthSchemasRecord(const std::string& sql) {
        std::string id;
        {
            GameRecord record(databasePath());
            id = record.add(game("Ember Vanguard", true, {"Ember Drake"}, 1765000000));
            record.setNote(id, "close one");
        }
        record::Database raw(databasePath(), 0);
        testing::backToSchema(raw, 6);
        raw.exec(sql);
        return id;
    }
};

// A record of the sixth schema opens with its games saying no opponent, its changes kept, and
// takes an opponent and who went first from then on.
TEST_F(SixthSchemaTest, ItsGamesSayNoOpponentUntilGivenOne) {
    const std::string id = sixthSchemasRecord("");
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

// A sixth schema's change its table's rule never allowed (SQLite told to pass over the rule when
// it was written) is left behind, and the record opens with every other change.
struct RuleNeverAllowedCase {
    const char* name;
    const char* change;
};

class ChangeNeverAllowedTest : public SixthSchemaTest,
                               public ::testing::WithParamInterface<RuleNeverAllowedCase> {};

TEST_P(ChangeNeverAllowedTest, IsLeftBehindAndTheRecordOpens) {
    const std::string id =
        sixthSchemasRecord(std::string("PRAGMA ignore_check_constraints = ON;"
                                       "INSERT INTO changes VALUES ") +
                           GetParam().change + ";PRAGMA ignore_check_constraints = OFF");
    GameRecord record(databasePath());
    const auto games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].note, "close one");
    record.setOpponent(id, "Swarm");
    EXPECT_EQ(record.games("Ember Vanguard")[0].opponent, "Swarm");
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM changes"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeNeverAllowedTest,
    ::testing::Values(RuleNeverAllowedCase{"AKindItNeverKnew",
                                           "('0123456789abcdef0123456789abcdef', 'colour', "
                                           "'red', 1765000000000, '')"},
                      RuleNeverAllowedCase{"AKindOfALaterSchema",
                                           "('0123456789abcdef0123456789abcdef', 'opponent', "
                                           "'Swarm', 1765000000000, '')"}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's own views and triggers over a sixth schema's record: a view over the changes
// reads the new table, a view over a table long gone stops no opening, a trigger stays.
TEST_F(SixthSchemaTest, ItsViewsAndTriggersOutliveItsChanges) {
    const std::string id =
        sixthSchemasRecord("CREATE VIEW my_notes AS SELECT game, value FROM changes"
                           "  WHERE kind = 'note';"
                           "CREATE TABLE scratch (x); CREATE VIEW mine AS SELECT x FROM scratch;"
                           "DROP TABLE scratch;"
                           "CREATE TABLE my_log (game TEXT);"
                           "CREATE TRIGGER logged AFTER INSERT ON changes"
                           "  BEGIN INSERT INTO my_log VALUES (new.game); END;");
    GameRecord record(databasePath());
    ASSERT_EQ(record.games("Ember Vanguard").size(), 1u);
    record.setOpponent(id, "Swarm");
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), SchemaVersion);
    EXPECT_EQ(raw.text("SELECT value FROM my_notes"), "close one");
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM my_log"), 1) << "the trigger ran on the new table";
}

} // namespace
} // namespace zorvel::record
