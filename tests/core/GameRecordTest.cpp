// The record of games: versions of a deck, what a game keeps, the figures a player reads, and
// a database that cannot be used.
#include "record/GameRecord.h"
#include "record/DeckVersion.h"
#include "record/GamesCsv.h"
#include "record/RecordStatistics.h"
#include "record/Sqlite.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;

// A deck as loaded: rows of names and counts, as the reader merged them.
std::string listOf(const std::vector<std::pair<std::string, int>>& rows) {
    // Rows go in one by one as given, so a test can hand over the same cards in another order or
    // split over two rows.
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
    // Comparing the equality with the expected flag lets one check serve both the lists that must
    // match and those that must differ. A failure prints both lists.
    EXPECT_EQ(deckVersion(first) == deckVersion(second), GetParam().same) << first << second;
    EXPECT_EQ(deckVersion(first).size(), 16u);
}

// The function at the end makes each case's name part of the test's name. GoogleTest accepts only
// letters, digits and underscores there and needs the names to be unique. In ANameOnTwoRows the
// rows of 1 and 2 add up to the 3 of the first list.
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
    // For 1 won of 1, z^2 is 3.8416: the centre is 2.9208 / 4.8416 = 0.6033 and the half-width
    // 1.9208 / 4.8416 = 0.3967, which gives 0.2065 to 1.
    const Interval interval = wilsonInterval(GetParam().won, GetParam().games);
    EXPECT_NEAR(interval.low, GetParam().low, 0.0001);
    EXPECT_NEAR(interval.high, GetParam().high, 0.0001);
}

// No games at all would divide by zero in the formula, so that case expects the whole range from 0
// to 1. The cases with no win and with nothing but wins check that the bounds end at 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Figures, WilsonIntervalTest,
    ::testing::Values(IntervalCase{0, 0, 0.0, 1.0}, IntervalCase{1, 1, 0.2065, 1.0},
                      IntervalCase{0, 10, 0.0, 0.2775}, IntervalCase{5, 10, 0.2366, 0.7634},
                      IntervalCase{10, 10, 0.7225, 1.0}, IntervalCase{60, 100, 0.5020, 0.6906}));

TEST(CardEffectTest, RatesWhenDrawnAndNotDrawn) {
    // Ember Drake drawn in 3 games (2 won), not drawn in 2 (0 won); Null Field the other way;
    // Orbital Lance never drawn.
    const std::vector<GameDraws> games = {{true, {"Ember Drake"}},
                                          {true, {"Ember Drake", "Null Field"}},
                                          {false, {"Ember Drake"}},
                                          {false, {"Null Field"}},
                                          {false, {}}};
    // The HQ card is put into every game of a copy, which leaves it without a single game where it
    // was not drawn.
    std::vector<GameDraws> withHq = games;
    for (GameDraws& game : withHq)
        game.drawn.insert("Vanta Prime HQ");
    // The effects come back in the order the cards are asked for, which the indexes below rely on.
    const auto effects =
        cardEffects(withHq, {"Ember Drake", "Null Field", "Orbital Lance", "Vanta Prime HQ"});
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(effects[0].card, "Ember Drake");
    EXPECT_EQ(effects[0].drawn.games, 3);
    EXPECT_DOUBLE_EQ(effects[0].drawn.rate(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(effects[0].notDrawn.rate(), 0.0);
    EXPECT_TRUE(effects[0].tooFewGames());
    EXPECT_EQ(effects[1].card, "Null Field");
    // Null Field was drawn in two games, one of them won, and not drawn in three, one of them won:
    // 1/2 less 1/3.
    EXPECT_DOUBLE_EQ(effects[1].difference(), 0.5 - 1.0 / 3);
    EXPECT_EQ(effects[2].card, "Orbital Lance");
    EXPECT_EQ(effects[2].drawn.games, 0);
    // A card that was never drawn still gets an entry, with all five games on the other side.
    EXPECT_EQ(effects[2].notDrawn.games, 5);
    // Drawn in every game, as a card the start puts in play is: nothing to compare it with.
    EXPECT_EQ(effects[3].card, "Vanta Prime HQ");
    EXPECT_FALSE(effects[3].comparable());
}

TEST(RunningWinRateTest, OverTheLastGamesOfTheSpan) {
    const std::vector<bool> won = {true, false, false, true, true};
    // Each figure covers at most the last three games, and the first ones just those played so
    // far: 1/1, 1/2, 1/3, then 1/3 for games two to four and 2/3 for games three to five.
    EXPECT_EQ(runningWinRates(won, 3), (std::vector<double>{1.0, 0.5, 1.0 / 3, 1.0 / 3, 2.0 / 3}));
    EXPECT_TRUE(runningWinRates({}, 10).empty());
}

// GoogleTest builds the fixture anew for each test, so each has its own folder and database.
// Within a test, each opening of databasePath() reaches the same file, which is how a test
// inspects, locks or damages it behind the record's back.
class GameRecordTest : public ::testing::Test {
protected:
    std::string databasePath() const { return folder.path("data/zorvel/games.sqlite3"); }

    // The version is worked out from the list, so games with equal lists belong to one version
    // whatever their deck name. A game starts 600 seconds before it ends, leaves one Null Field in
    // the deck and has no note.
    PlayedGame game(const std::string& deck, bool won, std::vector<std::string> drawn,
                    std::int64_t ended,
                    std::vector<std::pair<std::string, int>> list = {{"Ember Drake", 3},
                                                                     {"Null Field", 2}}) const {
        const std::string text = listOf(list);
        return {deck,  text, deckVersion(text), ended - 600,
                ended, won,  std::move(drawn),  {{"Null Field", 1}},
                ""};
    }

    testing::TempFolder folder;
};

TEST_F(GameRecordTest, AGameComesBackAsRecorded) {
    GameRecord record(databasePath());
    // Ember Drake is drawn twice with another card between, so the check below covers both
    // repeated cards and the order of drawing.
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
    // A second connection reads the tables directly, past GameRecord. The removed game had three
    // drawn cards and the other has one, so a count of 1 shows that the removed game's rows are
    // gone.
    record::Database raw(databasePath(), 0);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM drawn"), 1) << "its cards went too";
    EXPECT_EQ(raw.number("PRAGMA user_version"), GameRecord::SchemaVersion);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

// A game taken out comes back whole when added again: deleting in the record window undoes so.
TEST_F(GameRecordTest, AGameTakenOutComesBackWhole) {
    GameRecord record(databasePath());
    PlayedGame played = game("Ember Vanguard", true, {"Null Field", "Ember Drake"}, 1765000000);
    played.note = "close one";
    const auto id = record.add(played);
    // take hands back the whole game and deletes it in one call, so the list of games is empty
    // afterwards and a second take of the same id has nothing to return.
    const PlayedGame taken = record.take(id);
    EXPECT_TRUE(record.games("Ember Vanguard").empty());
    EXPECT_THROW(record.take(id), RecordError) << "gone once taken";
    EXPECT_EQ(taken.deckName, played.deckName);
    EXPECT_EQ(taken.listText, played.listText);
    EXPECT_EQ(taken.version, played.version);
    // Ties the three plain fields together so that one expectation compares them all.
    EXPECT_EQ(std::tie(taken.started, taken.ended, taken.won),
              std::tie(played.started, played.ended, played.won));
    EXPECT_EQ(taken.drawn, played.drawn);
    EXPECT_EQ(taken.left, played.left);
    EXPECT_EQ(taken.note, "close one");
    record.add(taken);
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u);
}

#ifndef _WIN32
// What a spreadsheet or a script makes of the export: Python's csv module reads every field
// back, a comma, a quote, a line break and letters beyond ASCII included.
TEST_F(GameRecordTest, ARealCsvReaderReadsTheExportBack) {
    if (std::system("python3 -c 'import csv, json' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with its csv module is not installed";
    GameRecord record(databasePath());
    // The name holds a comma, quotes and a letter of two UTF-8 bytes. The escape \x86 ends by
    // itself before the n, which is no hex digit.
    const std::string deck = "Quill, \"Rook\" \xc3\x86nigma";
    const auto first = record.add(game(deck, true, {"Ember Drake", "Null Field"}, 1765000000));
    record.add(game("Ember Vanguard", false, {}, 1765000900));
    record.setNote(first, "said \"gg\",\r\nthen left");
    const std::string csvPath = folder.path("games.csv");
    // Binary mode keeps the line ends exactly as exported. The unnamed stream closes at the end of
    // the statement, so the file is complete before Python opens it.
    std::ofstream(csvPath, std::ios::binary) << gamesCsv(record);
    const std::string script =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    print(json.dumps(list(csv.reader(f, strict=True)), ensure_ascii=True))\n";
    std::ofstream(folder.path("read.py")) << script;
    const std::string command =
        "python3 '" + folder.path("read.py") + "' '" + csvPath + "' > '" + folder.path("out") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Only the list decides the version, so the other arguments do not matter; both exported games
    // use the default list and share this value.
    const std::string version = game(deck, true, {}, 0).version;
    const std::string expected =
        "[[\"Deck\", \"Version\", \"Started (UTC)\", \"Ended (UTC)\", \"Result\", "
        "\"Cards drawn\", \"Note\"], "
        "[\"Quill, \\\"Rook\\\" \\u00c6nigma\", \"" +
        version +
        "\", \"2025-12-06T05:36:40Z\", \"2025-12-06T05:46:40Z\", \"won\", "
        "\"Ember Drake; Null Field\", \"said \\\"gg\\\",\\r\\nthen left\"], "
        "[\"Ember Vanguard\", \"" +
        version +
        "\", \"2025-12-06T05:51:40Z\", \"2025-12-06T06:01:40Z\", \"lost\", \"\", \"\"]]\n";
    EXPECT_EQ(testing::readFile(folder.path("out")), expected);
}
#endif

TEST_F(GameRecordTest, VersionsShowWhatChanged) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    // Against the first list this has one Ember Drake more, no Null Field and a new card.
    record.add(game("Ember Vanguard", false, {}, 2000, {{"Ember Drake", 4}, {"Orbital Lance", 1}}));
    record.add(game("Ember Vanguard", true, {}, 3000));
    const auto versions = record.versions("Ember Vanguard");
    // The third game goes back to the first list and joins its version, so three games make two
    // versions.
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].tally.games, 2);
    // The numbers are differences, not the new counts: Ember Drake goes from 3 to 4 and is listed
    // as 1 added.
    EXPECT_EQ(versions[1].added, (std::vector<std::string>{"1 Ember Drake", "1 Orbital Lance"}));
    EXPECT_EQ(versions[1].removed, (std::vector<std::string>{"2 Null Field"}));
    EXPECT_EQ(record.games("Ember Vanguard", versions[1].version).size(), 1u);
    const auto cards = record.cards("Ember Vanguard", versions[0].version);
    EXPECT_EQ(cards.size(), 2u);
}

// Each earlier schema is brought up to date; a newer one is left alone.
TEST_F(GameRecordTest, EarlierSchemasAreBroughtUpToDate) {
    fs::create_directories(folder.path("data/zorvel"));
    { record::Database empty(databasePath(), 0); }
    // SQLite gives a new database a user_version of 0, so the record meets it as one without any
    // schema yet and has to build the tables before the first game goes in.
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    EXPECT_EQ(record.decks().size(), 1u);
    EXPECT_FALSE(record.takeMovedAside());

    {
        record::Database newer(databasePath(), 0);
        newer.exec("PRAGMA user_version = " + std::to_string(GameRecord::SchemaVersion + 1));
    }
    // Opening does not throw; the refusal comes with the first use. A record that cannot be read
    // is therefore no reason for the constructor to fail.
    GameRecord later(databasePath());
    EXPECT_THROW(later.decks(), RecordError);
    EXPECT_FALSE(later.takeMovedAside()) << "a newer program's record is kept as it is";
}

// One way to spoil a database file. The function gets the path once the record that wrote the file
// is closed.
struct DamageCase {
    const char* name;
    std::function<void(const std::string&)> damage;
};

class DamagedRecordTest : public GameRecordTest,
                          public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecordTest, IsMovedAsideAndANewOneBegins) {
    {
        // The inner scope closes the record before the damage, so that no open connection holds or
        // rewrites the file.
        GameRecord record(databasePath());
        record.add(game("Ember Vanguard", true, {}, 1000));
    }
    GetParam().damage(databasePath());
    GameRecord record(databasePath());
    // The damage must not cost the new result: this add has to succeed in the fresh database, and
    // takeMovedAside is asked only afterwards.
    record.add(game("Quartz Syndicate", false, {}, 2000));
    const auto aside = record.takeMovedAside();
    ASSERT_TRUE(aside);
    // rfind from position 0 finds the text only at the very start, so this tests the beginning of
    // the path and leaves the ending after ".damaged-" open.
    EXPECT_EQ(aside->rfind(databasePath() + ".damaged-", 0), 0u) << *aside;
    EXPECT_TRUE(fs::exists(testing::pathOf(*aside)));
    ASSERT_EQ(record.decks().size(), 1u);
    EXPECT_EQ(record.decks()[0].name, "Quartz Syndicate");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedRecordTest,
    ::testing::Values(DamageCase{"NotADatabase",
                                 [](const std::string& path) {
                                     // Without the side files nothing of the old content is left
                                     // for SQLite to recover; only the overwritten main file
                                     // counts.
                                     fs::remove(testing::pathOf(path + "-wal"));
                                     fs::remove(testing::pathOf(path + "-shm"));
                                     std::ofstream(testing::pathOf(path), std::ios::binary)
                                         << std::string(8192, 'x');
                                 }},
                      DamageCase{"Truncated",
                                 [](const std::string& path) {
                                     {
                                         record::Database database(path, 0);
                                         // The checkpoint moves everything from the write-ahead
                                         // log into the main file, and the change of journal mode
                                         // then gives the log up. What the cut removes is
                                         // therefore found nowhere else.
                                         database.exec("PRAGMA wal_checkpoint(TRUNCATE)");
                                         database.exec("PRAGMA journal_mode = DELETE");
                                     }
                                     // SQLite's page sizes are powers of two from 512 upwards, so
                                     // 5000 bytes end in the middle of a page.
                                     fs::resize_file(testing::pathOf(path), 5000);
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Another program holds the database past the busy wait: the result is refused whole, and
// comes in once the other lets go.
TEST_F(GameRecordTest, ADatabaseLockedElsewhereRefusesTheResultWhole) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    {
        record::Database other(databasePath(), 0);
        // In write-ahead mode this still lets others read but keeps out a second writer, so add
        // cannot get its transaction.
        other.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(record.add(game("Ember Vanguard", false, {"Null Field"}, 2000)), RecordError);
        // Ends the lock before the next add; nothing was changed under it.
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u);
    record.add(game("Ember Vanguard", false, {"Null Field"}, 2000));
    EXPECT_EQ(record.games("Ember Vanguard").size(), 2u);
}

#ifndef _WIN32
TEST_F(GameRecordTest, AReadOnlyFolderRefusesTheResult) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every folder";
    fs::create_directories(folder.path("data/zorvel"));
    // Without write permission the folder can be entered and listed, but SQLite cannot create the
    // database in it.
    fs::permissions(folder.path("data/zorvel"), fs::perms::owner_read | fs::perms::owner_exec);
    GameRecord record(databasePath());
    EXPECT_THROW(record.add(game("Ember Vanguard", true, {}, 1000)), RecordError);
    // Gives the permission back so that the temporary folder can be cleared away.
    fs::permissions(folder.path("data/zorvel"), fs::perms::owner_all);
}

TEST_F(GameRecordTest, AFullDiskRefusesTheResultWhole) {
    const std::string mount = folder.path("full");
    fs::create_directories(mount);
    // A file system of 256 KiB in memory can be filled at once without touching the real disk.
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                     << "); the full-disk case needs root with mount rights";
    GameRecord record(mount + "/games.sqlite3");
    record.add(game("Ember Vanguard", true, {}, 1000));
    {
        std::ofstream filler(mount + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The flush after each block sends it to the file system right away, so the stream turns
        // bad, and the loop ends, as soon as no further block fits.
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }
    // 5000 names of 200 bytes are about a million bytes, roughly four times the whole file system,
    // so this game could not fit even without the filler.
    std::vector<std::string> many(5000, std::string(200, 'c'));
    EXPECT_THROW(record.add(game("Ember Vanguard", false, many, 2000)), RecordError);
    // Room is made again before the record is read, so the check tells what the failed add left
    // behind and not what a full disk prevents.
    fs::remove(mount + "/filler");
    EXPECT_EQ(record.games("Ember Vanguard").size(), 1u) << "nothing half-written";
    ::umount2(mount.c_str(), MNT_DETACH);
}

// A program killed between two results loses nothing that was confirmed and leaves nothing
// half-written.
TEST_F(GameRecordTest, AKillBetweenResultsLosesNothingConfirmed) {
    int confirmed[2];
    // The pipe carries one byte for each game whose add has returned, which is what "confirmed"
    // means here.
    ASSERT_EQ(::pipe(confirmed), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Opened in the child, after the fork, because an SQLite connection must not be carried
        // over into another process.
        GameRecord record(databasePath());
        // The loop has no end: only the kill stops the child, so it never runs on into the
        // parent's checks.
        for (int round = 0;; ++round) {
            record.add(game("Ember Vanguard", round % 2 == 0, {"Ember Drake", "Null Field"},
                            1000 + round));
            [[maybe_unused]] const ssize_t told = ::write(confirmed[1], "y", 1);
        }
    }
    ::close(confirmed[1]);
    char byte = 0;
    int told = 0;
    // Waits for twenty confirmed games so that the kill comes in the middle of steady writing. The
    // parent has closed its own writing end, so read returns 0 instead of waiting forever if the
    // child dies early.
    while (told < 20 && ::read(confirmed[0], &byte, 1) == 1)
        ++told;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Bytes written between the twentieth and the kill are still in the pipe, and their games
    // count as confirmed too.
    while (::read(confirmed[0], &byte, 1) == 1)
        ++told;
    ::close(confirmed[0]);
    GameRecord record(databasePath());
    const auto games = record.games("Ember Vanguard");
    // At least, not exactly: the child may be killed after a game is stored but before its byte is
    // written.
    EXPECT_GE(static_cast<int>(games.size()), told);
    // A database left by a killed program must open as it is, not be taken for a damaged one.
    EXPECT_FALSE(record.takeMovedAside());
    for (const GameSummary& game : games)
        EXPECT_EQ(game.drawn.size(), 2u) << "game " << game.id << " is half there";
}
#endif

} // namespace
} // namespace zorvel::record
