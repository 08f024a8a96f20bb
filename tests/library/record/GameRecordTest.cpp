// The record of games: what a game keeps, the periods a player asks about, a file that cannot be
// used, and the faults a record meets.
#include "record/GameRecord.h"

#include "base/RandomId.h"
#include "base/UtcTime.h"
#include "record/RecordStatistics.h"
#include "record/Sqlite.h"

#include "RecordFixture.h"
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

} // namespace
} // namespace zorvel::record
