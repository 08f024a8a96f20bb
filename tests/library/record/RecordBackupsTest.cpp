// The record's daily copies: made on the first change of each day and at exit, rotated over the
// weeks, consistent, restored without losing the record as it stood, and a folder that takes
// none said once a day.
#include "record/RecordBackups.h"

#include "base/UtcTime.h"

#include "CraftedRecords.h"
#include "TempFolder.h"
#include "game/GameResults.h"
#include "record/DeckVersion.h"
#include "record/Sqlite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;

const std::string ListText = "3 Ember Drake\n2 Quartz Sentinel\n";

PlayedGame playedGame(std::int64_t ended, bool won) {
    PlayedGame game;
    game.deckName = "Ember Vanguard";
    game.listText = ListText;
    game.version = deckVersion(ListText);
    game.started = ended - 600;
    game.ended = ended;
    game.won = won;
    game.drawn = {"Ember Drake"};
    game.left = {{"Ember Drake", 2}, {"Quartz Sentinel", 2}};
    return game;
}

Day dayOfText(const std::string& date) {
    return dayOf(secondsOfUtcText(date + "T00:00:00Z"));
}

std::set<Day> daysOf(const std::vector<std::string>& dates) {
    std::set<Day> days;
    for (const std::string& date : dates)
        days.insert(dayOfText(date));
    return days;
}

// The games a copy holds, read from it alone and without writing to it.
std::set<std::string> gamesIn(const std::string& copy) {
    Database database(copy, Database::Reading::Immutable, 0);
    Statement query(database, "SELECT game FROM games");
    std::set<std::string> games;
    while (query.step())
        games.insert(query.text(0));
    return games;
}

// A record in a folder of its own, its copies following its changes as the game's results make
// them follow, on a clock the test turns: noon of 2 November 2026, a Monday, to begin with.
class RecordBackupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        record.setChangeListener([this] { backups.recordChanged(); });
    }

    std::string addGame(bool won = true) { return record.add(playedGame(now, won)); }
    void nextDay() { now += 24 * 60 * 60; }
    // The names in the backups folder once the background is done.
    std::set<std::string> copiesMade() {
        work.settle();
        std::set<std::string> names;
        if (fs::is_directory(testing::pathOf(backups.folder())))
            for (const auto& entry : fs::directory_iterator(testing::pathOf(backups.folder())))
                names.insert(testing::utf8Of(entry.path().filename()));
        return names;
    }
    std::string copyOf(const std::string& date) {
        return backups.folder() + "games-" + date + ".sqlite3";
    }

    std::int64_t now = secondsOfUtcText("2026-11-02T12:00:00Z");
    testing::TempFolder folder;
    const std::string recordPath = folder.path("games.sqlite3");
    BackgroundWork work;
    GameRecord record{recordPath};
    RecordBackups backups{recordPath, work, [this] { return now; }};
};

std::set<std::string> dailyNames(const std::vector<std::string>& dates) {
    std::set<std::string> names;
    for (const std::string& date : dates)
        names.insert("games-" + date + ".sqlite3");
    return names;
}

// Six weeks of a game a day from Monday 2 November: the newest seven days' copies, and before
// them the newest copy of each of four weeks, that week's Sunday. A restore on the way keeps
// its copy of the record through every rotation.
TEST_F(RecordBackupsTest, AMonthOfDaysKeepsSevenDailiesAndFourWeeklies) {
    struct Checkpoint {
        const char* date;
        std::vector<std::string> daily;
    };
    const std::vector<Checkpoint> checkpoints = {
        {"2026-11-08",
         {"2026-11-02", "2026-11-03", "2026-11-04", "2026-11-05", "2026-11-06", "2026-11-07",
          "2026-11-08"}},
        // The oldest daily's week is no week of its own yet: Monday's copy goes.
        {"2026-11-09",
         {"2026-11-03", "2026-11-04", "2026-11-05", "2026-11-06", "2026-11-07", "2026-11-08",
          "2026-11-09"}},
        {"2026-11-15",
         {"2026-11-08", "2026-11-09", "2026-11-10", "2026-11-11", "2026-11-12", "2026-11-13",
          "2026-11-14", "2026-11-15"}},
        {"2026-11-16",
         {"2026-11-08", "2026-11-10", "2026-11-11", "2026-11-12", "2026-11-13", "2026-11-14",
          "2026-11-15", "2026-11-16"}},
        {"2026-12-06",
         {"2026-11-08", "2026-11-15", "2026-11-22", "2026-11-29", "2026-11-30", "2026-12-01",
          "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06"}},
        {"2026-12-07",
         {"2026-11-08", "2026-11-15", "2026-11-22", "2026-11-29", "2026-12-01", "2026-12-02",
          "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06", "2026-12-07"}},
        {"2026-12-13",
         {"2026-11-15", "2026-11-22", "2026-11-29", "2026-12-06", "2026-12-07", "2026-12-08",
          "2026-12-09", "2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13"}},
    };
    std::string keptByRestore;
    auto checkpoint = checkpoints.begin();
    for (int day = 0; checkpoint != checkpoints.end(); ++day, nextDay()) {
        addGame(day % 3 != 0);
        addGame();
        if (utcText(now).substr(0, 10) == "2026-11-20")
            keptByRestore = backups.restore(record, copyOf("2026-11-19"));
        std::set<std::string> made = copiesMade();
        std::set<std::string> daily;
        for (const std::string& name : made)
            if (name.find("before-restore") == std::string::npos)
                daily.insert(name);
        ASSERT_LE(daily.size(), 11u) << utcText(now);
        if (utcText(now).substr(0, 10) == checkpoint->date) {
            EXPECT_EQ(daily, dailyNames(checkpoint->daily)) << checkpoint->date;
            ++checkpoint;
        }
        if (!keptByRestore.empty()) {
            EXPECT_TRUE(made.count(keptByRestore.substr(backups.folder().size())))
                << "a copy kept by a restore stays, " << utcText(now);
        }
    }
    EXPECT_EQ(keptByRestore,
              backups.folder() + "games-before-restore-2026-11-20T12-00-00Z.sqlite3");
}

struct RotationCase {
    const char* name;
    std::vector<std::string> made;
    const char* today;
    std::vector<std::string> kept;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, KeepsTheNewestCopiesAndOnePerEarlierWeek) {
    const std::set<Day> made = daysOf(GetParam().made);
    EXPECT_EQ(dailyCopiesToKeep({made.begin(), made.end()}, dayOfText(GetParam().today)),
              daysOf(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(
    Days, RotationTest,
    ::testing::Values(
        // Nothing was made for six weeks: the copies from before stay.
        RotationCase{"AwayForSixWeeks",
                     {"2026-10-01", "2026-10-02", "2026-10-03", "2026-10-04", "2026-10-05",
                      "2026-10-06", "2026-10-07", "2026-10-08", "2026-10-09"},
                     "2026-11-20",
                     {"2026-10-03", "2026-10-04", "2026-10-05", "2026-10-06", "2026-10-07",
                      "2026-10-08", "2026-10-09"}},
        // Weeks without copies are no weeks of the four: each kept copy is its week's newest.
        RotationCase{"AboutOnceAWeek",
                     {"2026-09-01", "2026-09-15", "2026-09-20", "2026-09-29", "2026-10-06",
                      "2026-10-08", "2026-10-13", "2026-10-20", "2026-10-27", "2026-11-03",
                      "2026-11-10", "2026-11-17"},
                     "2026-11-20",
                     {"2026-09-01", "2026-09-20", "2026-09-29", "2026-10-08", "2026-10-13",
                      "2026-10-20", "2026-10-27", "2026-11-03", "2026-11-10", "2026-11-17"}},
        RotationCase{"ACopyDatedAfterToday",
                     {"2026-11-10", "2026-11-11", "2026-11-12", "2026-11-13", "2026-11-14",
                      "2026-11-15", "2026-11-16", "2026-11-17", "2026-11-18", "2030-01-01"},
                     "2026-11-18",
                     {"2026-11-12", "2026-11-13", "2026-11-14", "2026-11-15", "2026-11-16",
                      "2026-11-17", "2026-11-18", "2030-01-01"}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) {
        return std::string(info.param.name);
    });

// The copy is what was committed when it was made, whatever another connection was writing
// meanwhile, and the day's copy made again at exit holds the day's later changes.
TEST_F(RecordBackupsTest, ACopyIsAConsistentRecordOfTheCommittedGames) {
    // The copy waits behind this job until the other connection is in the middle of its change.
    std::promise<void> changing;
    work.post([until = changing.get_future().share()] { until.wait(); });
    const std::string first = addGame();
    Database other(recordPath, 0);
    other.exec("BEGIN IMMEDIATE");
    other.exec("UPDATE games SET note = 'not yet committed'");
    changing.set_value();
    work.settle();
    other.exec("ROLLBACK");
    const std::string second = addGame(false);
    EXPECT_EQ(gamesIn(copyOf("2026-11-02")), std::set<std::string>{first})
        << "one copy on the day's first change";
    {
        Database copy(copyOf("2026-11-02"), Database::Reading::Immutable, 0);
        EXPECT_EQ(copy.text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(copy.number("PRAGMA user_version"), SchemaVersion);
        EXPECT_EQ(copy.text("SELECT note FROM games"), "");
    }
    backups.backUpAtExit();
    EXPECT_EQ(copiesMade(), dailyNames({"2026-11-02"})) << "no temporary is left";
    EXPECT_EQ(gamesIn(copyOf("2026-11-02")), (std::set<std::string>{first, second}));
    EXPECT_FALSE(backups.takeNotice());
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::stat(backups.folder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(copyOf("2026-11-02").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
#endif
}

// A day whose first change is no game (a deck's groups kept): its copy is made again after its
// first game, so that restoring the day's copy never empties the record of that day's games.
// A day whose first change is its game takes one copy, with the game in it.
TEST(RecordBackupsGameTest, TheDaysCopyHoldsItsFirstGame) {
    testing::TempFolder folder;
    std::int64_t now = secondsOfUtcText("2026-11-02T12:00:00Z");
    BackgroundWork work;
    GameResults results(
        folder.path("games.sqlite3"), "", work, [] { return RecordPlace{}; },
        [&now] { return now; });
    const std::string daysCopy = results.backups().folder() + "games-2026-11-02.sqlite3";
    results.record().keepDeckGroups("Ember Vanguard", {{1, "Openers", 1, {"Ember Drake"}}});
    work.settle();
    EXPECT_TRUE(gamesIn(daysCopy).empty()) << "the copy of the day's first change";
    results.add(results.nextNumber(), playedGame(now, true));
    work.settle();
    EXPECT_EQ(gamesIn(daysCopy).size(), 1u);

    // The next day: the game is the first change, and its copy holds it.
    now += 24 * 60 * 60;
    results.add(results.nextNumber(), playedGame(now, false));
    work.settle();
    EXPECT_EQ(gamesIn(results.backups().folder() + "games-2026-11-03.sqlite3").size(), 2u);
}

// Day one's copy holds A and B; on day two C is added and A deleted. Restoring day one's copy
// keeps the record of day two as a copy of its own and brings A back without C.
TEST_F(RecordBackupsTest, ARestoreKeepsTheRecordAsItStoodAndBringsTheCopysGamesBack) {
    const std::string a = addGame();
    const std::string b = addGame(false);
    backups.backUpAtExit();
    work.settle();
    nextDay();
    const std::string c = addGame();
    record.remove(a);
    backups.backUpAtExit();
    work.settle();

    const std::vector<RecordCopy> before = backups.copies();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].path, copyOf("2026-11-03")) << "newest first";
    EXPECT_EQ(before[0].games, 2);
    EXPECT_EQ(before[1].path, copyOf("2026-11-02"));

    now += 3600;
    const std::string kept = backups.restore(record, before[1].path);
    std::set<std::string> games;
    for (const GameSummary& game : record.games("Ember Vanguard"))
        games.insert(game.id);
    EXPECT_EQ(games, (std::set<std::string>{a, b}));
    EXPECT_EQ(gamesIn(kept), (std::set<std::string>{b, c}));

    const std::vector<RecordCopy> after = backups.copies();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].path, kept);
    EXPECT_TRUE(after[1].beforeRestore);
    EXPECT_EQ(after[1].made, secondsOfUtcText("2026-11-03T13:00:00Z"));
    EXPECT_EQ(gamesIn(copyOf("2026-11-02")), (std::set<std::string>{a, b})) << "left as it was";
}

struct RefusedCopyCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class RefusedCopyTest : public RecordBackupsTest,
                        public ::testing::WithParamInterface<RefusedCopyCase> {};

TEST_P(RefusedCopyTest, LeavesTheRecordAsItWasAndSaysWhy) {
    const std::string game = addGame();
    const std::string copy = folder.path("chosen.sqlite3");
    GetParam().make(copy);
    try {
        backups.restore(record, copy);
        FAIL() << "restored";
    } catch (const RecordError& error) {
        EXPECT_NE(std::string(error.what()).find(copy), std::string::npos) << error.what();
    }
    ASSERT_EQ(record.games("Ember Vanguard").size(), 1u);
    EXPECT_EQ(record.games("Ember Vanguard")[0].id, game);
    for (const RecordCopy& copy : backups.copies())
        EXPECT_FALSE(copy.beforeRestore) << "nothing kept aside for a restore that was refused";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, RefusedCopyTest,
    ::testing::Values(RefusedCopyCase{"NoDatabase",
                                      [](const std::string& path) {
                                          std::ofstream(testing::pathOf(path))
                                              << std::string(4096, 'x');
                                      }},
                      RefusedCopyCase{"AnotherProgramsDatabase",
                                      [](const std::string& path) {
                                          Database other(path, 0);
                                          other.exec("CREATE TABLE games (x);"
                                                     "INSERT INTO games VALUES (1);"
                                                     "PRAGMA user_version = 2");
                                      }},
                      RefusedCopyCase{"ARecordWithoutItsGroupsTable",
                                      [](const std::string& path) {
                                          GameRecord(path).decks();
                                          Database cut(path, 0);
                                          cut.exec("DROP TABLE game_group_cards");
                                      }},
                      RefusedCopyCase{"ANewerZorvelsRecord",
                                      [](const std::string& path) {
                                          Database newer(path, 0);
                                          newer.exec("CREATE TABLE games (game TEXT);"
                                                     "PRAGMA user_version = 99");
                                      }}),
    [](const ::testing::TestParamInfo<RefusedCopyCase>& info) {
        return std::string(info.param.name);
    });

// Made to harm: refused before the record is kept aside, and not listed with a count of games.
std::vector<RefusedCopyCase> craftedCopies() {
    std::vector<RefusedCopyCase> cases;
    for (const testing::CraftedRecord& crafted : testing::craftedRecords())
        cases.push_back({crafted.name, [sql = crafted.sql](const std::string& path) {
                             GameRecord(path).add(playedGame(1765000000, true));
                             Database(path, 0).exec(sql);
                         }});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Crafted, RefusedCopyTest, ::testing::ValuesIn(craftedCopies()),
                         [](const ::testing::TestParamInfo<RefusedCopyCase>& info) {
                             return std::string(info.param.name);
                         });

// A file named "backups" where the folder would be: the results go on being recorded, the
// player hears of it once that day, exit included, and again the next day.
TEST(RecordBackupsFaultTest, AFolderThatTakesNoCopyIsSaidOnceADayAndTheResultIsRecorded) {
    testing::TempFolder folder;
    const std::string blocked = folder.write("backups", "not a folder");
    std::int64_t now = secondsOfUtcText("2026-11-02T12:00:00Z");
    BackgroundWork work;
    GameResults results(
        folder.path("games.sqlite3"), "", work, [] { return RecordPlace{}; },
        [&now] { return now; });
    results.add(results.nextNumber(), playedGame(now, true));
    work.settle();
    const auto notice = results.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(results.backups().folder()), std::string::npos) << *notice;

    results.add(results.nextNumber(), playedGame(now, false));
    results.backups().backUpAtExit();
    work.settle();
    EXPECT_FALSE(results.takeNotice()) << "said once that day";
    EXPECT_EQ(results.record().deckTally("Ember Vanguard").games, 2);

    now += 24 * 60 * 60;
    results.add(results.nextNumber(), playedGame(now, true));
    work.settle();
    EXPECT_TRUE(results.takeNotice()) << "tried again the next day";

    fs::remove(testing::pathOf(blocked));
    now += 24 * 60 * 60;
    results.add(results.nextNumber(), playedGame(now, true));
    work.settle();
    EXPECT_FALSE(results.takeNotice());
    EXPECT_TRUE(
        fs::exists(testing::pathOf(results.backups().folder() + "games-2026-11-04.sqlite3")));
    EXPECT_EQ(results.record().deckTally("Ember Vanguard").games, 4);
}

} // namespace
} // namespace zorvel::record
