// One record on every computer of the player: each publishes its own games into a folder they
// share and reads the others' copies; notes and deletions travel, the latest winning; copies
// still arriving wait; leaving keeps every game.
#include "record/RecordFolder.h"

#include "base/Files.h"
#include "base/UtcTime.h"
#include "game/Game.h"
#include "record/DeckVersion.h"
#include "record/GamesCsv.h"
#include "record/Sqlite.h"
#include "services/DummyServices.h"
#include "settings/IniFile.h"

#include "CraftedRecords.h"
#include "OldSchemas.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <tuple>
#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;
using testing::pathOf;

constexpr const char* EmberList = "3 Ember Drake\n2 Null Field\n";

PlayedGame played(const std::string& deck, bool won, std::int64_t ended,
                  std::vector<std::string> drawn = {"Ember Drake"}) {
    return {deck,
            EmberList,
            deckVersion(EmberList),
            ended - 600,
            ended,
            won,
            std::move(drawn),
            {{"Null Field", 2}},
            "",
            {},
            "",
            "",
            "",
            {}};
}

// One of the player's computers: a data folder of its own with its record.
struct PlayersComputer {
    // A clock `ahead` milliseconds of the true one (behind where negative).
    PlayersComputer(const testing::TempFolder& temp, const std::string& name,
                    const std::string& shared, std::int64_t ahead = 0)
        : self{newComputerId(), name},
          record(temp.path(name + "/games.sqlite3"), [ahead] { return millisecondsNow() + ahead; }),
          folder(shared, self) {}
    // One that goes by `self`, with its record in a folder of its own.
    PlayersComputer(const testing::TempFolder& temp, const std::string& folderName,
                    const std::string& shared, Computer as)
        : self(std::move(as)), record(temp.path(folderName + "/games.sqlite3")),
          folder(shared, self) {}

    void publish() { folder.publish(record.path()); }
    std::vector<std::string> read(std::int64_t now = secondsNow()) {
        return folder.readInto(record, now);
    }
    std::set<std::string> games(const std::string& deck = "Ember Vanguard") {
        std::set<std::string> ids;
        for (const GameSummary& game : record.games(deck))
            ids.insert(game.id);
        return ids;
    }
    // Every game with its note.
    std::map<std::string, std::string> notes() {
        std::map<std::string, std::string> notes;
        for (const GameSummary& game : record.games("Ember Vanguard"))
            notes[game.id] = game.note;
        return notes;
    }
    std::string noteOf(const std::string& id) {
        for (const GameSummary& game : record.games("Ember Vanguard"))
            if (game.id == id)
                return game.note;
        return "(no such game)";
    }

    Computer self;
    GameRecord record;
    RecordFolder folder;
};

// The games a copy in the folder holds, read as any program would.
std::set<std::string> gamesInCopy(const std::string& copy) {
    Database db(copy, 0);
    Statement query(db, "SELECT game FROM games");
    std::set<std::string> ids;
    while (query.step())
        ids.insert(query.text(0));
    return ids;
}

class RecordFolderTest : public ::testing::Test {
protected:
    RecordFolderTest() {
        fs::create_directories(pathOf(shared));
        // Whatever the umask: a folder other users may write is refused.
        fs::permissions(pathOf(shared), fs::perms::owner_all);
    }

    testing::TempFolder temp;
    // A name a URI would misread, and letters beyond ASCII.
    const std::string shared =
        temp.path("Record \xc3\x86r\xc3\xb8 \xe8\xa8\x98\xe9\x8c\xb2 #1 %20");
    PlayersComputer alpha{temp, "alpha-laptop", shared};
    PlayersComputer beta{temp, "beta-desk", shared};
};

TEST_F(RecordFolderTest, EveryComputersGamesShowTogether) {
    PlayedGame withGroups =
        played("Ember Vanguard", true, 1765000000, {"Null Field", "Ember Drake"});
    withGroups.note = "close one";
    withGroups.groups = {{1, "Openers", 2, {"Ember Drake", "Orbital Lance"}},
                         {2, "Expensive", 0, {"Null Field"}, Condition::AtMost, 3}};
    const std::string first = alpha.record.add(withGroups);
    const std::string second = alpha.record.add(played("Ember Vanguard", false, 1765001000));
    const std::string theirs = beta.record.add(played("Ember Vanguard", false, 1765002000));
    beta.record.add(played("Quartz Syndicate", true, 1765003000));
    alpha.publish();
    beta.publish();
    EXPECT_TRUE(alpha.read().empty());
    EXPECT_TRUE(beta.read().empty());

    for (PlayersComputer* computer : {&alpha, &beta}) {
        EXPECT_EQ(computer->games(), (std::set<std::string>{first, second, theirs}));
        const auto decks = computer->record.decks();
        ASSERT_EQ(decks.size(), 2u);
        EXPECT_EQ(decks[0].name, "Quartz Syndicate");
        EXPECT_EQ(decks[1].tally.games, 3);
        EXPECT_EQ(decks[1].tally.won, 1);
    }
    const auto atBeta = beta.record.games("Ember Vanguard");
    const auto carried = std::find_if(atBeta.begin(), atBeta.end(),
                                      [&](const GameSummary& game) { return game.id == first; });
    ASSERT_NE(carried, atBeta.end());
    EXPECT_EQ(carried->computer, "alpha-laptop");
    EXPECT_EQ(carried->note, "close one");
    EXPECT_EQ(carried->drawn, (std::vector<std::string>{"Null Field", "Ember Drake"}));
    EXPECT_EQ(carried->groups, withGroups.groups);
    EXPECT_EQ(beta.record.take(first)->left, withGroups.left) << "the whole game, cards left too";

    const std::string csv = gamesCsv(alpha.record, "alpha-laptop").text;
    EXPECT_NE(csv.find(",close one,alpha-laptop," + first), std::string::npos) << csv;
    EXPECT_NE(csv.find(",beta-desk," + theirs), std::string::npos) << csv;
    const auto others = RecordFolder::otherComputers(alpha.record);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(std::make_tuple(others[0].id, others[0].name, others[0].games),
              std::make_tuple(beta.self.id, beta.self.name, 2));

    // Read again, nothing is added twice; each copy still holds its own computer's games alone.
    alpha.publish();
    alpha.read();
    EXPECT_EQ(alpha.record.decks()[1].tally.games, 3);
    EXPECT_EQ(gamesInCopy(alpha.folder.copyOf(alpha.self.id)),
              (std::set<std::string>{first, second}));
    // Its own copy is no other computer's, whatever the settings give.
    EXPECT_EQ(RecordFolder(shared, {}).otherCopies(alpha.record), 1u);
}

// A copy made by a program of the schema before groups had conditions is still read: its groups
// are "at least" their needs, by no turn.
TEST_F(RecordFolderTest, ACopyOfTheFourthSchemaIsReadWithItsGroupsAtLeastTheirNeed) {
    PlayedGame withGroups = played("Ember Vanguard", true, 1765000000, {"Ember Drake"});
    withGroups.groups = {{1, "Openers", 2, {"Ember Drake", "Orbital Lance"}}};
    const std::string id = beta.record.add(withGroups);
    beta.publish();
    {
        // The tables of groups written as the fourth schema wrote them, so that the copy is
        // one such a Zorvel published.
        Database copy(beta.folder.copyOf(beta.self.id), 0);
        testing::backToSchema(copy, 4);
    }
    EXPECT_TRUE(alpha.read().empty());
    const auto games = alpha.record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, id);
    EXPECT_EQ(games[0].groups, withGroups.groups);
}

// A copy made before games said their opponent and who went first: its games say neither.
TEST_F(RecordFolderTest, ACopyOfTheSixthSchemaSaysNoOpponent) {
    PlayedGame game = played("Ember Vanguard", true, 1765000000);
    game.opponent = "Swarm";
    game.wentFirst = WentFirst::Player;
    beta.record.add(game);
    beta.publish();
    {
        Database copy(beta.folder.copyOf(beta.self.id), 0);
        testing::backToSchema(copy, 6);
    }
    EXPECT_TRUE(alpha.read().empty());
    const auto games = alpha.record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].opponent, "");
    EXPECT_EQ(games[0].wentFirst, WentFirst::NotSaid);
}

// The opponent and who went first, given after the game on either computer, reach the other;
// the latest change of each wins.
TEST_F(RecordFolderTest, TheOpponentAndWhoWentFirstTravelAndTheLatestWins) {
    const std::string id = alpha.record.add(played("Ember Vanguard", true, 1765000000));
    alpha.publish();
    beta.read();
    beta.record.setOpponent(id, "Swarm \xc3\x86");
    beta.record.setWentFirst(id, WentFirst::Opponent);
    beta.publish();
    alpha.read();
    auto games = alpha.record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].opponent, "Swarm \xc3\x86");
    EXPECT_EQ(games[0].wentFirst, WentFirst::Opponent);

    alpha.record.setOpponent(id, "Tide");
    alpha.publish();
    beta.read();
    games = beta.record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].opponent, "Tide");
    EXPECT_EQ(games[0].wentFirst, WentFirst::Opponent) << "a change of the other stands";
}

TEST_F(RecordFolderTest, ANoteAndADeletionTravelAndTheLatestWins) {
    const std::string kept = alpha.record.add(played("Ember Vanguard", true, 1765000000));
    const std::string gone = alpha.record.add(played("Ember Vanguard", false, 1765001000));
    alpha.publish();
    beta.read();
    beta.record.setNote(kept, "opponent conceded");
    EXPECT_TRUE(beta.record.take(gone));
    beta.publish();

    alpha.read();
    EXPECT_EQ(alpha.games(), std::set<std::string>{kept});
    EXPECT_EQ(alpha.noteOf(kept), "opponent conceded");
    alpha.publish();
    EXPECT_EQ(gamesInCopy(alpha.folder.copyOf(alpha.self.id)), std::set<std::string>{kept});
    // A computer new to the folder reads both copies, in whichever order, to the same end.
    PlayersComputer gamma{temp, "gamma-tablet", shared};
    gamma.read();
    EXPECT_EQ(gamma.games(), std::set<std::string>{kept});
    EXPECT_EQ(gamma.noteOf(kept), "opponent conceded");

    // The game's own computer writes the note again, later: that note stands everywhere.
    alpha.record.setNote(kept, "rematch tomorrow");
    alpha.publish();
    beta.read();
    gamma.read();
    EXPECT_EQ(beta.noteOf(kept), "rematch tomorrow");
    EXPECT_EQ(gamma.noteOf(kept), "rematch tomorrow");
    for (PlayersComputer* computer : {&alpha, &beta})
        EXPECT_EQ(computer->folder.computerId(computer->record), computer->self.id);
}

// Undo takes a result back right after it was given and redo puts it back, within moments: it
// ends present on every computer, also on one that saw it deleted.
TEST_F(RecordFolderTest, AGameTakenBackAndPutBackEndsPresentEverywhere) {
    const std::string id = alpha.record.add(played("Ember Vanguard", true, 1765000000));
    alpha.publish();
    beta.read();
    const PlayedGame taken = alpha.record.take(id).value();
    alpha.publish();
    beta.read();
    EXPECT_TRUE(beta.games().empty()) << "the deletion travelled";
    alpha.record.add(taken);
    EXPECT_TRUE(alpha.record.take(id));
    alpha.record.add(taken);
    alpha.publish();
    beta.read();
    EXPECT_EQ(beta.games(), std::set<std::string>{id});
    PlayersComputer gamma{temp, "gamma-tablet", shared};
    beta.publish();
    gamma.read();
    EXPECT_EQ(gamma.games(), std::set<std::string>{id});
    // A copy holding a game the record took back is still this record's own.
    EXPECT_EQ(alpha.folder.computerId(alpha.record), alpha.self.id);
}

// A copy that another computer's deletion reached is published without the game, but one that
// this computer brought back after another deleted it travels in this computer's copy too: its
// own computer may have let it go meanwhile.
TEST_F(RecordFolderTest, AGameBroughtBackHereTravelsFromHere) {
    const std::string id = beta.record.add(played("Ember Vanguard", true, 1765000000));
    beta.publish();
    alpha.read();
    const PlayedGame deleted = alpha.record.take(id).value();
    alpha.publish();
    beta.read();
    EXPECT_TRUE(beta.games().empty());
    beta.publish();
    alpha.record.add(deleted);
    alpha.publish();
    beta.read();
    EXPECT_EQ(beta.games(), std::set<std::string>{id});
    EXPECT_EQ(beta.record.games("Ember Vanguard")[0].computer, "") << "still beta's own game";
    EXPECT_EQ(alpha.record.games("Ember Vanguard")[0].computer, "beta-desk");
}

// What a copy can be while it arrives, or when a newer Zorvel made it.
struct ArrivingCase {
    const char* name;
    std::function<std::string(const std::string& whole)> bytes;
};

class ArrivingCopyTest : public RecordFolderTest,
                         public ::testing::WithParamInterface<ArrivingCase> {};

TEST_P(ArrivingCopyTest, IsPassedOverAndReadOnceWhole) {
    const std::string id = beta.record.add(played("Ember Vanguard", true, 1765000000));
    beta.publish();
    const std::string copy = beta.folder.copyOf(beta.self.id);
    const std::string whole = testing::readFile(copy);
    { std::ofstream(pathOf(copy), std::ios::binary | std::ios::trunc) << GetParam().bytes(whole); }
    EXPECT_TRUE(alpha.read().empty()) << "no message while it may still be arriving";
    EXPECT_TRUE(alpha.games().empty());
    beta.publish();
    EXPECT_TRUE(alpha.read().empty());
    EXPECT_EQ(alpha.games(), std::set<std::string>{id});
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ArrivingCopyTest,
    ::testing::Values(
        ArrivingCase{"Empty", [](const std::string&) { return std::string(); }},
        ArrivingCase{"HalfCopied", [](const std::string& whole) { return whole.substr(0, 4096); }},
        ArrivingCase{"NoDatabase", [](const std::string&) { return std::string(4096, 'z'); }},
        ArrivingCase{"OfANewerZorvel",
                     [](const std::string& whole) {
                         // PRAGMA user_version lives at bytes 60 to 63 of the header.
                         std::string newer = whole;
                         newer[63] = static_cast<char>(SchemaVersion + 1);
                         return newer;
                     }}),
    [](const ::testing::TestParamInfo<ArrivingCase>& info) {
        return std::string(info.param.name);
    });

// One that stays unreadable for a day is told of once, naming it; the day counts from when it
// was first found so, and again from the next time it is.
TEST_F(RecordFolderTest, ACopyUnreadableForADayIsToldOfOnce) {
    beta.record.add(played("Ember Vanguard", true, 1765000000));
    beta.publish();
    const std::string copy = beta.folder.copyOf(beta.self.id);
    const std::string whole = testing::readFile(copy);
    const auto cut = [&] { fs::resize_file(pathOf(copy), whole.size() / 2); };
    cut();
    const std::int64_t found = 1765000000;
    const std::int64_t day = 24 * 60 * 60;
    EXPECT_TRUE(alpha.read(found).empty());
    EXPECT_TRUE(alpha.read(found + day - 1).empty());
    const auto told = alpha.read(found + day);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(copy), std::string::npos) << told[0];
    EXPECT_TRUE(alpha.read(found + 2 * day).empty()) << "once";

    beta.publish();
    EXPECT_TRUE(alpha.read(found + 3 * day).empty());
    EXPECT_EQ(alpha.games().size(), 1u);
    cut();
    EXPECT_TRUE(alpha.read(found + 4 * day).empty());
    EXPECT_TRUE(alpha.read(found + 5 * day - 1).empty()) << "a new day from the new finding";
    EXPECT_EQ(alpha.read(found + 5 * day).size(), 1u);
}

// How two computers came to share one identity.
struct SharedIdCase {
    const char* name;
    // The second computer's record is a copy of the first's file, not a record of its own.
    bool recordCopied;
};

class SharedIdTest : public RecordFolderTest, public ::testing::WithParamInterface<SharedIdCase> {};

// A program folder copied with an earlier Zorvel's settings gives two records one identity; a
// record file copied to a second computer gives it two computers. Each finds out before it
// writes over the other's copy, takes its games in and goes on under an identity of its own,
// saying so once; a third computer ends with every game too.
TEST_P(SharedIdTest, EveryComputerEndsWithEveryGame) {
    const std::string first = alpha.record.add(played("Ember Vanguard", true, 1765000000));
    alpha.publish();
    PlayersComputer twin{temp, "twin", shared, {alpha.self.id, "beta-desk"}};
    if (GetParam().recordCopied) {
        fs::create_directories(pathOf(temp.path("twin")));
        Database(alpha.record.path(), 0).exec("VACUUM INTO '" + twin.record.path() + "'");
    }
    std::set<std::string> every{first};
    every.insert(twin.record.add(played("Ember Vanguard", false, 1765001000)));
    twin.publish();
    alpha.publish();
    every.insert(alpha.record.add(played("Ember Vanguard", true, 1765002000)));
    alpha.publish();
    twin.publish();
    EXPECT_NE(alpha.folder.computerId(alpha.record), twin.folder.computerId(twin.record));

    PlayersComputer gamma{temp, "gamma-tablet", shared};
    every.insert(gamma.record.add(played("Ember Vanguard", true, 1765003000)));
    gamma.publish();
    std::vector<std::string> told;
    for (PlayersComputer* computer : {&alpha, &twin, &gamma}) {
        for (const std::string& notice : computer->read())
            told.push_back(notice);
        EXPECT_EQ(computer->games(), every) << computer->self.name;
        EXPECT_TRUE(computer->read().empty()) << "said once";
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("was also written by another record of games"), std::string::npos)
        << told[0];
}

INSTANTIATE_TEST_SUITE_P(Copies, SharedIdTest,
                         ::testing::Values(SharedIdCase{"ACopiedProgramFolder", false},
                                           SharedIdCase{"ACopiedRecord", true}),
                         [](const ::testing::TestParamInfo<SharedIdCase>& info) {
                             return std::string(info.param.name);
                         });

// A hand-edited identity that is not one Zorvel made is not used: a new one is drawn and said.
TEST_F(RecordFolderTest, AMalformedIdentityIsReplacedAndSaid) {
    PlayersComputer edited{temp, "edited", shared, {"0123-not-an-identity", "alpha-laptop"}};
    const std::string id = edited.record.add(played("Ember Vanguard", true, 1765000000));
    edited.publish();
    const auto told = edited.read();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("ComputerId=0123-not-an-identity"), std::string::npos) << told[0];
    EXPECT_TRUE(edited.read().empty());
    beta.read();
    EXPECT_EQ(beta.games(), std::set<std::string>{id});

    // Changed by hand in the record itself: replaced, and said once too.
    Database(edited.record.path(), 0).exec("UPDATE this_record SET computer = 'NOT-AN-ID'");
    edited.publish();
    const auto toldAgain = edited.read();
    ASSERT_EQ(toldAgain.size(), 1u);
    EXPECT_NE(toldAgain[0].find("its record of games (NOT-AN-ID)"), std::string::npos)
        << toldAgain[0];
    EXPECT_TRUE(edited.read().empty());
}

// Made to harm whoever reads it: refused at once and told of once, its games never read, and
// not read again until it changes.
class CraftedCopyTest : public RecordFolderTest,
                        public ::testing::WithParamInterface<testing::CraftedRecord> {};

TEST_P(CraftedCopyTest, IsRefusedToldOfOnceAndNotReadAgainUntilItChanges) {
    const std::string id = beta.record.add(played("Ember Vanguard", true, 1765000000));
    beta.publish();
    const std::string copy = beta.folder.copyOf(beta.self.id);
    const std::string whole = testing::readFile(copy);
    Database(copy, 0).exec(GetParam().sql);
    // Dated at a whole second, which every system's file times hold exactly.
    const auto time = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(pathOf(copy))) -
                      std::chrono::seconds(10);
    fs::last_write_time(pathOf(copy), time);

    const auto told = alpha.read();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(copy), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(GetParam().words), std::string::npos) << told[0];
    EXPECT_TRUE(alpha.games().empty());

    // The copy as it was before, in the refused one's size and time: it did not change, so it is
    // not read (SQLite reads the pages its header counts, not the padding after them).
    const auto size = fs::file_size(pathOf(copy));
    ASSERT_LE(whole.size(), size);
    {
        std::ofstream(pathOf(copy), std::ios::binary | std::ios::trunc)
            << whole << std::string(size - whole.size(), '\0');
    }
    fs::last_write_time(pathOf(copy), time);
    EXPECT_TRUE(alpha.read().empty()) << "told of once";
    EXPECT_TRUE(alpha.games().empty()) << "not read again";
    fs::last_write_time(pathOf(copy), time + std::chrono::seconds(1));
    EXPECT_TRUE(alpha.read().empty());
    EXPECT_EQ(alpha.games(), std::set<std::string>{id}) << "read once it changed";
}

INSTANTIATE_TEST_SUITE_P(Copies, CraftedCopyTest, ::testing::ValuesIn(testing::craftedRecords()),
                         [](const ::testing::TestParamInfo<testing::CraftedRecord>& info) {
                             return std::string(info.param.name);
                         });

// What every computer holds once each has read every other's latest copy.
void exchangeUntilSettled(const std::vector<PlayersComputer*>& computers) {
    for (int round = 0; round < 3; ++round)
        for (PlayersComputer* computer : computers) {
            computer->read();
            computer->publish();
        }
}

bool everyChangeDatedByAnInteger(PlayersComputer& computer) {
    Database db(computer.record.path(), 0);
    return db.number("SELECT COUNT(*) FROM changes WHERE typeof(at) <> 'integer'") == 0;
}

// Three computers whose clocks are an hour apart give a game two notes and delete it, in every
// order, each after reading what the others did or all at once: every computer ends with the
// same record.
TEST_F(RecordFolderTest, ThreeComputersHourApartEndAlikeWhateverTheOrder) {
    constexpr std::int64_t Hour = 60 * 60 * 1000;
    std::vector<int> order{0, 1, 2};
    int run = 0;
    do {
        for (const bool readFirst : {true, false}) {
            const std::string folder = temp.path("order " + std::to_string(run++));
            fs::create_directories(pathOf(folder));
            fs::permissions(pathOf(folder), fs::perms::owner_all);
            PlayersComputer east{temp, "east" + std::to_string(run), folder, Hour};
            PlayersComputer here{temp, "here" + std::to_string(run), folder, 0};
            PlayersComputer west{temp, "west" + std::to_string(run), folder, -Hour};
            const std::vector<PlayersComputer*> all{&east, &here, &west};
            const std::string kept = here.record.add(played("Ember Vanguard", true, 1765000000));
            const std::string game = here.record.add(played("Ember Vanguard", false, 1765001000));
            exchangeUntilSettled(all);
            const std::function<void()> steps[] = {
                [&] { east.record.setNote(game, "east's"); },
                [&] { west.record.setNote(game, "west's"); },
                [&] { here.record.remove(game); },
            };
            for (const int step : order) {
                PlayersComputer& computer = *all[step];
                if (readFirst)
                    computer.read();
                steps[step]();
                computer.publish();
            }
            exchangeUntilSettled(all);
            const auto notes = here.notes();
            EXPECT_EQ(notes.count(kept), 1u);
            for (PlayersComputer* computer : all) {
                EXPECT_EQ(computer->notes(), notes) << computer->self.name;
                EXPECT_TRUE(everyChangeDatedByAnInteger(*computer));
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// A copy whose change is dated at the largest integer, or past it as a real number (what an
// earlier Zorvel stored after one): it counts as a day ahead at most, the record's times stay
// integers, and the computers agree on the note.
class FarChangeTimeTest : public RecordFolderTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(FarChangeTimeTest, StaysBoundedAndTheComputersAgree) {
    const std::string id = beta.record.add(played("Ember Vanguard", true, 1765000000));
    beta.record.setNote(id, "beta's");
    beta.publish();
    Database(beta.folder.copyOf(beta.self.id), 0)
        .exec(std::string("UPDATE changes SET at = ") + GetParam());
    EXPECT_TRUE(alpha.read().empty());
    EXPECT_EQ(alpha.noteOf(id), "beta's");
    {
        Database db(alpha.record.path(), 0);
        EXPECT_LE(db.number("SELECT max(at) FROM changes"), latestChangeTime(millisecondsNow()));
    }
    alpha.record.setNote(id, "alpha's, later");
    alpha.publish();
    PlayersComputer gamma{temp, "gamma-tablet", shared};
    const std::vector<PlayersComputer*> all{&alpha, &beta, &gamma};
    exchangeUntilSettled(all);
    for (PlayersComputer* computer : all) {
        EXPECT_EQ(computer->noteOf(id), alpha.noteOf(id)) << computer->self.name;
        EXPECT_TRUE(everyChangeDatedByAnInteger(*computer)) << computer->self.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Times, FarChangeTimeTest,
                         ::testing::Values("9223372036854775807", "9.3e18"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("TheLargestInteger")
                                                    : std::string("ARealPastIt");
                         });

TEST_F(RecordFolderTest, ThePublishedCopyHoldsItsOwnGamesAloneAndIsReplacedWhole) {
    const std::string own = alpha.record.add(played("Ember Vanguard", true, 1765000000));
    beta.record.add(played("Ember Vanguard", false, 1765001000));
    beta.publish();
    alpha.read();
    alpha.publish();
    const std::string copy = alpha.folder.copyOf(alpha.self.id);
    EXPECT_EQ(gamesInCopy(copy), std::set<std::string>{own});
    {
        Database made(copy, 0);
        EXPECT_EQ(made.number("PRAGMA user_version"), SchemaVersion);
        EXPECT_EQ(made.text("SELECT id || ' ' || name FROM computers"),
                  alpha.self.id + " alpha-laptop");
        EXPECT_EQ(made.number("SELECT COUNT(*) FROM computers"), 1);
        EXPECT_EQ(made.text("PRAGMA foreign_key_check"), "");
    }
    auto filesInFolder = [this] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(pathOf(shared)))
            names.insert(testing::utf8Of(entry.path().filename()));
        return names;
    };
    const std::set<std::string> copies{"games-" + alpha.self.id + ".sqlite3",
                                       "games-" + beta.self.id + ".sqlite3"};
    EXPECT_EQ(filesInFolder(), copies) << "no temporary, no journal";

    // A copy that cannot be made leaves the one before whole, and nothing beside it.
    const std::string before = testing::readFile(copy);
    const std::string broken = temp.write("broken.sqlite3", std::string(8192, 'x'));
    EXPECT_THROW(alpha.folder.publish(broken), RecordError);
    EXPECT_EQ(testing::readFile(copy), before);
    EXPECT_EQ(filesInFolder(), copies);

#ifndef _WIN32
    // Made anew and renamed over the old, never written where a reader could find half of it;
    // the user's alone whatever the umask.
    struct stat was {};
    ::stat(copy.c_str(), &was);
    const mode_t umask = ::umask(0);
    alpha.record.add(played("Ember Vanguard", false, 1765002000));
    alpha.publish();
    ::umask(umask);
    struct stat now {};
    ::stat(copy.c_str(), &now);
    EXPECT_NE(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mode & 0777, 0600u);
    EXPECT_EQ(gamesInCopy(copy).size(), 2u);
#endif
}

// A folder gone (a drive taken away) says so, whatever is asked of it.
TEST_F(RecordFolderTest, AFolderGoneSaysSo) {
    alpha.record.add(played("Ember Vanguard", true, 1765000000));
    fs::remove_all(pathOf(shared));
    for (const auto& use :
         std::vector<std::function<void()>>{[&] { alpha.publish(); }, [&] { alpha.read(); }}) {
        try {
            use();
            ADD_FAILURE() << "no error";
        } catch (const RecordError& error) {
            EXPECT_NE(std::string(error.what()).find(shared + " cannot be used: it is not there"),
                      std::string::npos)
                << error.what();
            EXPECT_EQ(std::string(error.what()).find("other users"), std::string::npos);
        }
    }
}

#ifndef _WIN32
// A publish killed halfway leaves its temporary in the folder every computer receives: the next
// publish removes it, however lately it was left, and never one that a publish under way (a
// second Zorvel on this record) holds. Windows tells the two apart by age alone.
TEST_F(RecordFolderTest, AKilledPublishsTemporaryGoesAtTheNextOne) {
    alpha.record.add(played("Ember Vanguard", true, 1765000000));
    alpha.publish();
    const std::string copy = alpha.folder.copyOf(alpha.self.id);
    const std::string left = files::temporaryName(copy);
    fs::copy_file(pathOf(copy), pathOf(left));
    const files::HeldTemporary underWay(copy);
    ASSERT_FALSE(underWay.path().empty());
    alpha.publish();
    EXPECT_FALSE(fs::exists(pathOf(left)));
    EXPECT_TRUE(fs::exists(pathOf(underWay.path())));
}

// Another user who may write the folder could put games into the record, or swap a copy.
TEST_F(RecordFolderTest, AFolderOthersMayWriteIsRefused) {
    alpha.record.add(played("Ember Vanguard", true, 1765000000));
    fs::permissions(pathOf(shared), fs::perms::group_write, fs::perm_options::add);
    EXPECT_THROW(alpha.publish(), RecordError);
    EXPECT_THROW(alpha.read(), RecordError);
    EXPECT_TRUE(fs::is_empty(pathOf(shared)));
}
#endif

#ifndef _WIN32
// What a second program on this computer does with the record while Zorvel runs with a folder
// chosen: the README's sqlite3 reading it, or a second Zorvel recording its own games.
struct SecondProgramCase {
    const char* name;
    // The second program's games, one between each two of the first program's.
    bool recordsGames;
    // How the first program ends: killed, or closing normally.
    bool killed;
};

class SecondProgramTest : public RecordFolderTest,
                          public ::testing::WithParamInterface<SecondProgramCase> {
protected:
    // Runs `step` in a process of its own for each byte it is sent, answering each with a byte;
    // a byte of 'k' runs `end` and ends the process normally.
    struct Program {
        Program(std::function<void()> step, std::function<void()> atEnd) {
            if (::pipe(go) != 0 || ::pipe(done) != 0)
                ADD_FAILURE() << "no pipe";
            pid = ::fork();
            // Each end with one process alone, so that a process that ends is heard of.
            ::close(pid != 0 ? go[0] : go[1]);
            ::close(pid != 0 ? done[1] : done[0]);
            if (pid != 0)
                return;
            char byte = 0;
            try {
                while (::read(go[0], &byte, 1) == 1 && byte != 'k') {
                    step();
                    [[maybe_unused]] const ssize_t told = ::write(done[1], "d", 1);
                }
                atEnd();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "second program: %s\n", error.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        ~Program() {
            ::close(go[1]);
            ::close(done[0]);
        }
        bool run() {
            char byte = 0;
            return ::write(go[1], "g", 1) == 1 && ::read(done[0], &byte, 1) == 1;
        }
        // True when it ended by itself with success.
        bool end(bool kill) {
            if (kill)
                ::kill(pid, SIGKILL);
            else if (::write(go[1], "k", 1) != 1)
                return false;
            int status = 0;
            ::waitpid(pid, &status, 0);
            return kill || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        int go[2] = {-1, -1};
        int done[2] = {-1, -1};
        pid_t pid = -1;
    };
};

// Each publish of the copy used to open and close the record beside SQLite's connection, which
// drops every lock the process holds on it: the next program to open the record then found no
// one using it and took its journal away under the running Zorvel.
TEST_P(SecondProgramTest, LosesNoGame) {
    const std::string recordPath = alpha.record.path();
    int games = 0;
    // Each process opens the record at its first need, as the program does.
    std::unique_ptr<GameRecord> record;
    const auto add = [&](const char* deck) {
        if (!record)
            record = std::make_unique<GameRecord>(recordPath);
        record->add(played(deck, true, 1765000000 + 100 * games++));
        alpha.folder.publish(recordPath);
    };
    Program first([&] { add("Ember Vanguard"); }, [&] { record.reset(); });
    Program second(
        [&] {
            if (GetParam().recordsGames) {
                add("Quartz Syndicate");
            } else {
                // As the sqlite3 program opens it.
                Database reader(recordPath, 2000);
                reader.number("SELECT COUNT(*) FROM games");
            }
        },
        [&] { record.reset(); });
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(first.run());
        ASSERT_TRUE(second.run());
    }
    // The second program closes while the first goes on.
    EXPECT_TRUE(second.end(false));
    ASSERT_TRUE(first.run());
    EXPECT_TRUE(first.end(GetParam().killed));
    GameRecord after(recordPath);
    EXPECT_EQ(after.deckTally("Ember Vanguard").games, 4);
    EXPECT_EQ(after.deckTally("Quartz Syndicate").games, GetParam().recordsGames ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, SecondProgramTest,
                         ::testing::Values(SecondProgramCase{"AReaderThenAKill", false, true},
                                           SecondProgramCase{"ASecondZorvelBothClosing", true,
                                                             false},
                                           SecondProgramCase{"ASecondZorvelThenAKill", true, true}),
                         [](const ::testing::TestParamInfo<SecondProgramCase>& info) {
                             return std::string(info.param.name);
                         });
#endif

// Two computers as the program runs them: each with its program folder and settings, its own
// folders and record, playing whole games.
class SharedRecordTest : public ::testing::Test {
protected:
    struct Machine {
        Machine(const testing::TempFolder& temp, const std::string& name,
                const std::string& settings = "")
            : root(name + "/") {
            fs::create_directories(pathOf(temp.path(root + "program")));
            if (!settings.empty())
                temp.write(root + "program/QUILLOX.INI", settings);
            deckList = temp.write(root + "Ember Vanguard.txt", EmberList);
            game = std::make_unique<Game>(
                GameFolders{temp.path(root + "program/"), temp.path(root + "user/"),
                            temp.path(root + "state/game"), temp.path(root + "data/games.sqlite3")},
                pointer);
            game->start();
            EXPECT_FALSE(game->openDeckList(deckList));
        }
        std::string root;
        std::string deckList;
        services::DummyServices pointer;
        std::unique_ptr<Game> game;
    };

    // The machine's program run again, with its folders as they are now.
    void restart(Machine& machine) {
        machine.game->finish(0, 0);
        machine.game = std::make_unique<Game>(
            GameFolders{temp.path(machine.root + "program/"), temp.path(machine.root + "user/"),
                        temp.path(machine.root + "state/game"),
                        temp.path(machine.root + "data/games.sqlite3")},
            machine.pointer);
        machine.game->start();
    }

    SharedRecordTest() {
        fs::create_directories(pathOf(shared));
        fs::permissions(pathOf(shared), fs::perms::owner_all);
    }

    std::size_t gamesSeenBy(Machine& machine) {
        return machine.game->record().deckTally("Ember Vanguard").games;
    }
    std::string copyOf(Machine& machine) {
        const RecordFolder folder(shared, {});
        return folder.copyOf(folder.computerId(machine.game->record()));
    }

    testing::TempFolder temp;
    const std::string shared = temp.path("Sync");
    Machine alpha{temp, "alpha"};
    Machine beta{temp, "beta"};
};

// After each change, at most once a minute, and at exit: a game after a game makes one copy.
TEST_F(SharedRecordTest, TheCopyFollowsTheRecordAtMostOnceAMinuteAndAtExit) {
    alpha.game->recordResult(true);
    EXPECT_TRUE(alpha.game->sharedRecord().choose(shared).empty());
    alpha.game->settleWrites();
    alpha.game->sharedRecord().finish();
    EXPECT_EQ(gamesInCopy(copyOf(alpha)).size(), 1u) << "published as soon as chosen";
    alpha.game->recordResult(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(gamesInCopy(copyOf(alpha)).size(), 1u) << "within the minute of the last copy";
    alpha.game->finish(0, 0);
    EXPECT_EQ(gamesInCopy(copyOf(alpha)).size(), 2u) << "at exit";
}

TEST_F(SharedRecordTest, LeavingTheFolderKeepsEveryGame) {
    beta.game->recordResult(true);
    beta.game->recordResult(false);
    EXPECT_TRUE(beta.game->sharedRecord().choose(shared).empty());
    beta.game->sharedRecord().finish();
    alpha.game->recordResult(true);
    EXPECT_TRUE(alpha.game->sharedRecord().choose(shared).empty());
    EXPECT_EQ(gamesSeenBy(alpha), 3u);
    // Beta's last game arrives after alpha last looked: leaving reads the folder once more.
    beta.game->recordResult(true);
    beta.game->finish(0, 0);

    EXPECT_TRUE(alpha.game->sharedRecord().leave().empty());
    EXPECT_EQ(gamesSeenBy(alpha), 4u);
    EXPECT_FALSE(alpha.game->sharedRecord().folder());
    const std::string copy = testing::readFile(copyOf(alpha));
    alpha.game->recordResult(false);
    EXPECT_TRUE(alpha.game->sharedRecord().takeInOtherComputers().empty());
    alpha.game->finish(0, 0);
    EXPECT_EQ(testing::readFile(copyOf(alpha)), copy) << "no longer published";

    alpha.game = std::make_unique<Game>(
        GameFolders{temp.path("alpha/program/"), temp.path("alpha/user/"),
                    temp.path("alpha/state/game"), temp.path("alpha/data/games.sqlite3")},
        alpha.pointer);
    alpha.game->start();
    EXPECT_FALSE(alpha.game->sharedRecord().folder()) << "left for good";
    EXPECT_EQ(gamesSeenBy(alpha), 5u) << "every game stays, its own and the others'";
}

// A new user profile or a reinstall beside a kept program folder: the record is gone, the
// settings stayed, with or without an earlier Zorvel's identity in them. Opening the Games window
// used to empty this computer's copy in the folder.
class RecordGoneTest : public SharedRecordTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordGoneTest, ItsCopyKeepsItsGames) {
    Machine kept{temp, "kept", GetParam() ? "[ZORVEL]\nComputerId=" + newComputerId() + "\n" : ""};
    EXPECT_FALSE(kept.game->openDeckList(kept.deckList));
    EXPECT_TRUE(kept.game->sharedRecord().choose(shared).empty());
    for (const bool won : {true, false, true})
        kept.game->recordResult(won);
    kept.game->finish(0, 0);
    const std::string copy = copyOf(kept);
    ASSERT_EQ(gamesInCopy(copy).size(), 3u);

    kept.game.reset();
    for (const char* part : {"", "-wal", "-shm"})
        fs::remove(pathOf(temp.path("kept/data/games.sqlite3" + std::string(part))));
    kept.game = std::make_unique<Game>(
        GameFolders{temp.path("kept/program/"), temp.path("kept/user/"),
                    temp.path("kept/state/game"), temp.path("kept/data/games.sqlite3")},
        kept.pointer);
    kept.game->start();
    ASSERT_TRUE(kept.game->sharedRecord().folder());
    // Under the earlier identity, the copy is another record's: taken in and said once.
    EXPECT_EQ(kept.game->sharedRecord().takeInOtherComputers().size(), GetParam() ? 1u : 0u);
    EXPECT_EQ(gamesSeenBy(kept), 3u);
    EXPECT_FALSE(kept.game->openDeckList(kept.deckList));
    kept.game->recordResult(true);
    restart(kept);
    EXPECT_GE(gamesInCopy(copy).size(), 3u) << "the copy never loses its computer's games";

    alpha.game->recordResult(true);
    EXPECT_TRUE(alpha.game->sharedRecord().choose(shared).empty());
    EXPECT_EQ(gamesSeenBy(alpha), 5u);
}

INSTANTIATE_TEST_SUITE_P(Settings, RecordGoneTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OfAnEarlierZorvel" : "AsTheyAreNow");
                         });

} // namespace
} // namespace zorvel::record
