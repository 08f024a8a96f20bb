// Games imported from another record or a CSV export: each game once, whole, and a file that is
// no record or export of Zorvel's refused with nothing added.
#include "record/RecordImport.h"

#include "base/PathText.h"
#include "base/RandomId.h"
#include "record/DeckVersion.h"
#include "record/GameRecord.h"
#include "record/GamesCsv.h"
#include "record/Sqlite.h"

#include "CraftedRecords.h"
#include "OldSchemas.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;

std::string listOf(const std::vector<std::pair<std::string, int>>& rows) {
    std::string text;
    for (const auto& [name, count] : rows)
        text += std::to_string(count) + " " + name + "\n";
    return text;
}

PlayedGame played(const std::string& deck, const std::string& list, std::int64_t ended, bool won,
                  std::vector<std::string> drawn) {
    return {deck,  list, deckVersion(list), ended - 600,
            ended, won,  std::move(drawn),  {{"Ember Drake", 2}, {"Null Field", 1}},
            "",    {},   randomId(),        "",
            "",    {}};
}

const std::string ListA = listOf({{"Ember Drake", 3}, {"Null Field", 2}});
const std::string ListB = listOf({{"-Null Field", 2}, {"Quartz Sentinel", 3}});
const std::string ListC = listOf({{"Ember Drake", 4}, {"Orbital Lance", 1}});

// The other record's games: one that the record imported into holds already; one whose deck,
// first card and note a spreadsheet would take for formulas, with groups and a note of two
// lines; and a later version of the first deck.
const std::vector<PlayedGame>& othersGames() {
    static const std::vector<PlayedGame> games = [] {
        PlayedGame shared = played("Ember Vanguard", ListA, 1765000000, true,
                                   {"Ember Drake", "Null Field", "Ember Drake"});
        PlayedGame guarded = played("+Quartz, \"Rook\" \xc3\x86nigma", ListB, 1765000900, false,
                                    {"-Null Field", "Quartz Sentinel"});
        guarded.note = "=SUM(1)\r\nsaid \"gg\", then left";
        guarded.groups = {{1, "Walls", 2, {"Quartz Sentinel"}},
                          {3, "Openers \xc3\x86", 1, {"-Null Field", "Quartz Sentinel"}}};
        PlayedGame later = played("Ember Vanguard", ListC, 1765001800, false, {});
        later.note = "close one";
        return std::vector<PlayedGame>{shared, guarded, later};
    }();
    return games;
}

std::pair<std::size_t, std::size_t> counts(const ImportSummary& summary) {
    return {summary.added, summary.alreadyThere};
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(testing::pathOf(folder)))
        names.insert(testing::utf8Of(entry.path().filename()));
    return names;
}

class RecordImportTest : public ::testing::Test {
public:
    RecordImportTest() {
        fs::create_directories(testing::pathOf(folder.path("files")));
        record.add(played("Ghost Protocol", ListA, 1764000000, true, {"Null Field"}));
        record.setChangeListener([this] { ++heard; });
    }

    std::string otherPath() const { return folder.path("other/zorvel/games.sqlite3"); }
    std::string path(const std::string& name) const { return folder.path("files/" + name); }

    // The other record with its games, open.
    std::unique_ptr<GameRecord> openOther() const {
        auto other = std::make_unique<GameRecord>(otherPath());
        for (const PlayedGame& game : othersGames())
            other->add(game);
        return other;
    }

    std::size_t gamesInRecord() {
        std::size_t games = 0;
        for (const DeckSummary& deck : record.decks())
            games += static_cast<std::size_t>(deck.tally.games);
        return games;
    }

    testing::TempFolder folder;
    GameRecord record{folder.path("data/zorvel/games.sqlite3")};
    int heard = 0;
};

// Many games of one version with a long list: each game still knows its version's list, which
// the file holds once and the import reads once.
TEST_F(RecordImportTest, ManyGamesOfOneLongListComeWithTheirList) {
    std::string longList;
    for (int card = 0; card < 8000; ++card)
        longList += "1 Zephyr Card " + std::to_string(card) + "\n";
    std::vector<std::string> ids;
    {
        GameRecord other(otherPath());
        for (int game = 0; game < 300; ++game)
            ids.push_back(other.add(played("Zephyr Spires", longList, 1765000000 + game * 700,
                                           game % 2 == 0, {"Zephyr Card 1"})));
    }
    EXPECT_EQ(counts(importGames(record, otherPath())),
              std::make_pair(std::size_t{300}, std::size_t{0}));
    for (const std::string& id : {ids.front(), ids[150], ids.back()}) {
        const std::optional<PlayedGame> taken = record.take(id);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->listText, longList);
    }
}

// Where the games come from: the file made (with whatever keeps the other record open while it
// is read), and whether it carries the lists, the cards left and the groups, which a CSV file
// has not.
struct SourceCase {
    const char* name;
    std::function<std::string(const RecordImportTest&, std::shared_ptr<void>&)> make;
    bool whole;
};

class ImportSourceTest : public RecordImportTest,
                         public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ImportSourceTest, AddsEachGameOnceAsItWas) {
    record.add(othersGames()[0]);
    heard = 0;
    std::shared_ptr<void> keptOpen;
    const std::string file = GetParam().make(*this, keptOpen);
    const std::string before = testing::readFile(file);
    const std::set<std::string> beside = namesIn(folderPart(file));

    EXPECT_EQ(counts(importGames(record, file)), std::make_pair(std::size_t{2}, std::size_t{1}));
    EXPECT_EQ(heard, 1) << "one transaction, heard once";
    EXPECT_EQ(counts(importGames(record, file)), std::make_pair(std::size_t{0}, std::size_t{3}));
    EXPECT_EQ(heard, 1) << "nothing changed";
    EXPECT_EQ(gamesInRecord(), 4u);
    EXPECT_EQ(testing::readFile(file), before) << "the file read is not written";
    EXPECT_EQ(namesIn(folderPart(file)), beside) << "nor anything made beside it";

    for (const PlayedGame& game : {othersGames()[1], othersGames()[2]}) {
        const std::optional<PlayedGame> taken = record.take(game.id);
        ASSERT_TRUE(taken) << game.deckName;
        EXPECT_EQ(std::tie(taken->deckName, taken->version, taken->started, taken->ended,
                           taken->won, taken->drawn, taken->note),
                  std::tie(game.deckName, game.version, game.started, game.ended, game.won,
                           game.drawn, game.note));
        if (GetParam().whole) {
            EXPECT_EQ(taken->listText, game.listText);
            EXPECT_EQ(taken->left, game.left);
            EXPECT_EQ(taken->groups, game.groups);
        } else {
            EXPECT_EQ(taken->listText, "") << "the list is not known";
            EXPECT_TRUE(taken->left.empty());
            EXPECT_TRUE(taken->groups.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ImportSourceTest,
    ::testing::Values(SourceCase{"AnotherDataFoldersRecord",
                                 [](const RecordImportTest& test, std::shared_ptr<void>&) {
                                     test.openOther();
                                     return test.otherPath();
                                 },
                                 true},
                      // Another Zorvel records into it meanwhile: its games are still in the
                      // journal beside it.
                      SourceCase{"ARecordInUse",
                                 [](const RecordImportTest& test, std::shared_ptr<void>& keptOpen) {
                                     keptOpen = test.openOther();
                                     return test.otherPath();
                                 },
                                 true},
                      SourceCase{"ABackupCopy",
                                 [](const RecordImportTest& test, std::shared_ptr<void>&) {
                                     test.openOther();
                                     const std::string copy = test.path("games #2 100%.sqlite3");
                                     Database database(test.otherPath(), 0);
                                     Statement vacuum(database, "VACUUM INTO ?");
                                     vacuum.bind(1, copy);
                                     vacuum.run();
                                     return copy;
                                 },
                                 true},
                      SourceCase{"ACsvExport",
                                 [](const RecordImportTest& test, std::shared_ptr<void>&) {
                                     const std::string csv = test.path("Zorvel games.csv");
                                     std::ofstream(testing::pathOf(csv), std::ios::binary)
                                         << gamesCsv(*test.openOther(), "Other").text;
                                     return csv;
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

const std::string Heading = "Deck,Version,Started (UTC),Ended (UTC),Result,Cards drawn,Note,Game";
const std::string HeadingWithComputer =
    "Deck,Version,Started (UTC),Ended (UTC),Result,Cards drawn,Note,Computer,Game";
const std::string HeadingWithOpponent = HeadingWithComputer + ",Opponent,Went first";
const std::string Version = "00112233aabbccdd";

// A game as a CSV export's row, its fields joined as written.
std::string row(const std::string& id, const std::string& result = "won",
                const std::string& started = "2025-12-06T05:36:40Z",
                const std::string& note = "'-2 life", const std::string& ending = "\r\n") {
    return "Ember Vanguard," + Version + "," + started + ",2025-12-06T05:46:40Z," + result +
           ",'=Ember Drake; Null Field," + note + "," + id + ending;
}

const std::string Game1 = "0123456789abcdef0123456789abcdef";
const std::string Game2 = "fedcba9876543210fedcba9876543210";

// Exports of other forms than this program's own: each adds its two games.
struct CsvFormCase {
    const char* name;
    std::string text;
    // Of the first game: an earlier form's says neither.
    std::string opponent;
    WentFirst wentFirst = WentFirst::NotSaid;
};

class CsvFormTest : public RecordImportTest, public ::testing::WithParamInterface<CsvFormCase> {};

TEST_P(CsvFormTest, AddsItsGames) {
    const std::string file = folder.write("files/games.csv", GetParam().text);
    EXPECT_EQ(counts(importGames(record, file)), std::make_pair(std::size_t{2}, std::size_t{0}));
    const std::vector<GameSummary> games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].id, Game1);
    EXPECT_EQ(games[1].version, Version);
    EXPECT_EQ(games[1].drawn, (std::vector<std::string>{"=Ember Drake", "Null Field"}));
    EXPECT_EQ(games[1].note, "-2 life");
    EXPECT_EQ(games[1].opponent, GetParam().opponent);
    EXPECT_EQ(games[1].wentFirst, GetParam().wentFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CsvFormTest,
    ::testing::Values(
        CsvFormCase{"WithAComputerColumn",
                    "\xEF\xBB\xBF" + HeadingWithComputer + "\r\n" +
                        row("Quill-PC," + Game1, "won", "2025-12-06T05:36:40Z") +
                        row("\"Desk, upstairs\"," + Game2, "lost", "2025-12-06T05:40:00Z"),
                    "", WentFirst::NotSaid},
        CsvFormCase{"WithTheOpponentAndWhoWentFirst",
                    "\xEF\xBB\xBF" + HeadingWithOpponent + "\r\n" +
                        row("Quill-PC," + Game1 + ",'-Swarm,no", "won", "2025-12-06T05:36:40Z") +
                        row("Quill-PC," + Game2 + ",,", "lost", "2025-12-06T05:40:00Z"),
                    "-Swarm", WentFirst::Opponent},
        CsvFormCase{"WithoutItsByteOrderMarkWithLineFeeds",
                    Heading + "\n" + row(Game1, "won", "2025-12-06T05:36:40Z", "'-2 life", "\n") +
                        row(Game2, "lost", "2025-12-06T05:40:00Z", "", ""),
                    "", WentFirst::NotSaid}),
    [](const ::testing::TestParamInfo<CsvFormCase>& info) { return std::string(info.param.name); });

// A file that is no record or export of Zorvel's, made at its path; the words its message holds
// beside the file's name.
struct RefusedCase {
    const char* name;
    std::function<void(const std::string&)> make;
    std::vector<std::string> words;
};

std::function<void(const std::string&)> withText(const std::string& text) {
    return [text](const std::string& path) {
        std::ofstream(testing::pathOf(path), std::ios::binary) << text;
    };
}

// A record with one game, changed by `sql` afterwards.
std::function<void(const std::string&)> recordChangedBy(const std::string& sql) {
    return [sql](const std::string& path) {
        GameRecord(path).add(played("Ember Vanguard", ListA, 1765000000, true, {"Ember Drake"}));
        Database(path, 0).exec(sql);
    };
}

class RefusedFileTest : public RecordImportTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, AddsNothingAndNamesTheFault) {
    const std::string file = path("games \xc3\x86.sqlite3");
    GetParam().make(file);
    try {
        importGames(record, file);
        ADD_FAILURE() << "imported";
    } catch (const RecordError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find(file), 0u) << message;
        for (const std::string& word : GetParam().words)
            EXPECT_NE(message.find(word), std::string::npos) << message;
    }
    EXPECT_EQ(gamesInRecord(), 1u);
    EXPECT_EQ(heard, 0);
}

const std::string GoodCsv = "\xEF\xBB\xBF" + Heading + "\r\n" + row(Game1);

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"NeitherRecordNorCsv", withText("PK\x03\x04\x14\0\0\0"), {"neither", "line 1"}},
        RefusedCase{
            "ACsvWithAnotherHeading",
            withText("Deck,Version,Started,Ended,Result,Cards drawn,Note,Game\r\n" + row(Game1)),
            {"line 1", "heading"}},
        RefusedCase{"ACsvWithABadResultOnLine3",
                    withText(GoodCsv + row(Game2, "draw")),
                    {"line 3", "result"}},
        RefusedCase{"ACsvWithANoteLongerThanZorvelWritesOnLine3",
                    withText(GoodCsv + row(Game2, "won", "2025-12-06T05:36:40Z",
                                           std::string(MaxNoteBytes + 1, 'x'))),
                    {"line 3", "longer than Zorvel writes"}},
        RefusedCase{"ACsvWithALocalTimeOnLine3",
                    withText(GoodCsv + row(Game2, "won", "2025-12-06 05:36:40")),
                    {"line 3", "start"}},
        RefusedCase{"ACsvWithAShortIdentityOnLine3",
                    withText(GoodCsv + row(Game2.substr(1))),
                    {"line 3", "identity"}},
        RefusedCase{"ACsvWhoseFirstPlayerIsNeitherYesNorNoOnLine3",
                    withText("\xEF\xBB\xBF" + HeadingWithOpponent + "\r\n" +
                             row("Quill-PC," + Game1 + ",Swarm,yes") +
                             row("Quill-PC," + Game2 + ",Swarm,maybe")),
                    {"line 3", "who went first"}},
        RefusedCase{"ACsvWithAFieldMissingOnLine3",
                    withText(GoodCsv + "Ember Vanguard," + Version + ",won\r\n"),
                    {"line 3", "fields"}},
        RefusedCase{"ACsvWithAQuoteLeftOpenOnLine3",
                    withText(GoodCsv + row(Game2, "won", "2025-12-06T05:36:40Z", "\"open")),
                    {"line 3", "does not end"}},
        RefusedCase{"ACsvWithAQuoteInAnUnquotedFieldOnLine3",
                    withText(GoodCsv + row(Game2, "won", "2025-12-06T05:36:40Z", "6\" tall")),
                    {"line 3", "quote"}},
        // A note over two lines: the next row begins on line 4.
        RefusedCase{"ACsvWithABadLine4AfterANoteOfTwoLines",
                    withText("\xEF\xBB\xBF" + Heading + "\r\n" +
                             row(Game1, "won", "2025-12-06T05:36:40Z", "\"two\r\nlines\"") +
                             row(Game2, "draw")),
                    {"line 4", "result"}},
        RefusedCase{"ADamagedDatabase",
                    withText(std::string("SQLite format 3\0", 16) + std::string(4096, 'x')),
                    {"cannot be read as a record of games"}},
        RefusedCase{"AnotherProgramsDatabase",
                    [](const std::string&
                           path) { Database(path, 0).exec("CREATE TABLE contacts (name TEXT)"); },
                    {"another program"}},
        RefusedCase{"ANewerRecord",
                    recordChangedBy("PRAGMA user_version = " + std::to_string(SchemaVersion + 1)),
                    {"newer Zorvel"}},
        RefusedCase{
            "ARecordWithoutItsTableOfCardsDrawn", recordChangedBy("DROP TABLE drawn"), {"drawn"}},
        RefusedCase{"ARecordWithAResultOfNeither",
                    recordChangedBy("PRAGMA ignore_check_constraints = ON;"
                                    "UPDATE games SET result = 'draw'"),
                    {"table games", "result"}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Made to harm: refused at once, from its schema or texts, never read into the record.
std::vector<RefusedCase> craftedFiles() {
    std::vector<RefusedCase> cases;
    for (const testing::CraftedRecord& crafted : testing::craftedRecords())
        cases.push_back({crafted.name, recordChangedBy(crafted.sql), {crafted.words}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Crafted, RefusedFileTest, ::testing::ValuesIn(craftedFiles()),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

// A record of the first schema, whose games had no identities: its games are added once, and
// not at all to the record it became, which gave them identities of their own.
// The player's Cancel stops an import while its file is read, and the record's statements once
// it writes: either way nothing is added, and the record is heard of no change.
TEST_F(RecordImportTest, ACancelAddsNothing) {
    openOther();
    WorkProgress progress;
    progress.cancel();
    EXPECT_THROW(importGames(record, otherPath(), &progress), WorkCancelled);

    std::atomic<bool> stop{true};
    record.stopWhen(&stop);
    EXPECT_THROW(record.addGames(othersGames()), RecordError);
    record.stopWhen(nullptr);
    EXPECT_EQ(gamesInRecord(), 1u);
    EXPECT_EQ(heard, 0);

    WorkProgress followed;
    EXPECT_EQ(counts(importGames(record, otherPath(), &followed)).first, 3u);
    EXPECT_EQ(followed.done(), 3u) << "each game read counted";
}

TEST_F(RecordImportTest, TheFirstSchemasGamesAreAddedOnce) {
    const std::string first = path("first.sqlite3");
    const std::string version = deckVersion(ListA);
    Database(first, 0).exec(
        testing::oldSchema(1) +
        "INSERT INTO decks VALUES (1, 'Ember Vanguard');"
        "INSERT INTO versions VALUES (1, 1, '" +
        version +
        "', '3 Ember Drake\n2 Null Field\n');"
        "INSERT INTO games VALUES (1, 1, '2025-12-06T05:36:40Z', '2025-12-06T05:46:40Z', 'won',"
        " 'first'), (2, 1, '2025-12-06T06:36:40Z', '2025-12-06T06:46:40Z', 'lost', '');"
        "INSERT INTO cards VALUES (1, 'Ember Drake'), (2, 'Null Field');"
        "INSERT INTO drawn VALUES (1, 1, 1), (2, 1, 1), (2, 2, 2);"
        "INSERT INTO left_in_deck VALUES (2, 1, 1);");
    const std::string copy = path("first copy.sqlite3");
    fs::copy_file(testing::pathOf(first), testing::pathOf(copy));

    EXPECT_EQ(counts(importGames(record, first)), std::make_pair(std::size_t{2}, std::size_t{0}));
    EXPECT_EQ(counts(importGames(record, first)), std::make_pair(std::size_t{0}, std::size_t{2}));
    const std::vector<GameSummary> games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].drawn, (std::vector<std::string>{"Ember Drake", "Null Field"}));
    EXPECT_EQ(games[1].note, "first");
    EXPECT_EQ(games[0].id.size(), 32u);
    EXPECT_NE(games[0].id, games[1].id);

    GameRecord became(copy);
    ASSERT_EQ(became.games("Ember Vanguard").size(), 2u) << "brought up to date";
    EXPECT_EQ(counts(importGames(became, first)), std::make_pair(std::size_t{0}, std::size_t{2}));
}

// A CSV file has no lists: its games' version, known by its digest alone, speaks of every card
// until a record brings its list.
TEST_F(RecordImportTest, ACsvGamesVersionLearnsItsListFromARecord) {
    const std::string csv = path("games.csv");
    std::ofstream(testing::pathOf(csv), std::ios::binary) << gamesCsv(*openOther(), "Other").text;
    importGames(record, csv);
    std::vector<VersionSummary> versions = record.versions("Ember Vanguard");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].listText, "");
    EXPECT_TRUE(versions[1].added.empty());
    std::vector<CardEffect> cards = record.cards("Ember Vanguard");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].card, "Ember Drake");
    EXPECT_EQ(cards[0].drawn.games + cards[0].notDrawn.games, 2) << "both versions' games";

    heard = 0;
    EXPECT_EQ(counts(importGames(record, otherPath())),
              std::make_pair(std::size_t{0}, std::size_t{3}));
    EXPECT_EQ(heard, 1) << "the lists learned are a change";
    versions = record.versions("Ember Vanguard");
    EXPECT_EQ(versions[1].listText, ListC);
    EXPECT_EQ(versions[1].added, (std::vector<std::string>{"1 Ember Drake", "1 Orbital Lance"}));
    cards = record.cards("Ember Vanguard");
    const auto field = std::find_if(cards.begin(), cards.end(), [](const CardEffect& card) {
        return card.card == "Null Field";
    });
    ASSERT_NE(field, cards.end());
    EXPECT_EQ(field->drawn.games + field->notDrawn.games, 1) << "version 2 holds it no more";
}

// The record itself, or a file SQLite keeps beside it, by any name: read outside SQLite it
// would take the program's locks on the record away, and nothing would be added anyway.
TEST_F(RecordImportTest, TheRecordItselfIsRefused) {
    std::vector<std::string> names{record.path(), record.path() + "-wal", record.path() + "-shm"};
#ifndef _WIN32
    fs::create_hard_link(testing::pathOf(record.path()), testing::pathOf(path("linked.sqlite3")));
    names.push_back(path("linked.sqlite3"));
#endif
    for (const std::string& name : names) {
        ASSERT_TRUE(fs::exists(testing::pathOf(name))) << name;
        try {
            importGames(record, name);
            ADD_FAILURE() << name << " imported";
        } catch (const RecordError& error) {
            EXPECT_NE(std::string(error.what()).find("is the record of games itself"),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(gamesInRecord(), 1u);
    EXPECT_FALSE(record.isOneOfItsFiles(otherPath()));
}

// Awkward text for names and notes: CSV's own separators and quotes, the card list's
// separator, line ends, what a spreadsheet takes for a formula, apostrophes, 8-bit bytes.
std::string awkwardText(std::mt19937& random, int mostPieces) {
    static const std::vector<std::string> pieces = {
        ",",    "\"",   "\"\"",  "\r\n",        "\n",
        "\r",   "; ",   ";",     " ",           "'",
        "''",   "=",    "+",     "-",           "@",
        "\t",   "Null", "Field", "Ember Drake", "\xC6",
        "\xE9", "\xFF", "\x80",  "\xC3\x86",    std::string(1, '\0')};
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, mostPieces)(random);
    for (int piece = 0; piece < count; ++piece)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
}

// Every exported game comes back equal from an import of the export, whatever its names hold:
// a few hundred random games of awkward names, notes and cards, among them the names that once
// did not come back (a card named "Null; Field", a deck without a name).
TEST_F(RecordImportTest, EveryExportedGameImportsBackEqual) {
    constexpr unsigned Seed = 4141;
    std::mt19937 random(Seed);
    GameRecord from(path("from.sqlite3"));
    std::map<std::string, PlayedGame> games;
    const auto keep = [&](PlayedGame game) {
        from.add(game);
        games[game.id] = std::move(game);
    };
    keep(played("Ember Vanguard", ListA, 1765000000, true, {"Null; Field", "Ember Drake"}));
    keep(played("", ListB, 1765000100, false, {"\"Null\"", ""}));
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> drawn(std::uniform_int_distribution<std::size_t>(0, 5)(random));
        for (std::string& card : drawn)
            card = awkwardText(random, 4);
        const std::string list = listOf({{awkwardText(random, 3), 1}});
        const std::int64_t ended =
            std::uniform_int_distribution<std::int64_t>(1000000000, 2000000000)(random);
        PlayedGame game =
            played(awkwardText(random, 5), list, ended, random() % 2 == 0, std::move(drawn));
        game.note = awkwardText(random, 6);
        keep(std::move(game));
    }
    const std::string csv = path("awkward.csv");
    std::ofstream(testing::pathOf(csv), std::ios::binary)
        << gamesCsv(from, "=Desk, \"upstairs\"\r\n").text;

    GameRecord into(path("into.sqlite3"));
    EXPECT_EQ(counts(importGames(into, csv)), std::make_pair(games.size(), std::size_t{0}))
        << "seed " << Seed;
    std::size_t compared = 0;
    for (const DeckSummary& deck : into.decks())
        for (const GameSummary& game : into.games(deck.name)) {
            ASSERT_EQ(games.count(game.id), 1u) << game.id;
            const PlayedGame& was = games.at(game.id);
            EXPECT_EQ(std::tie(deck.name, game.version, game.started, game.ended, game.won,
                               game.drawn, game.note),
                      std::tie(was.deckName, was.version, was.started, was.ended, was.won,
                               was.drawn, was.note))
                << "seed " << Seed << ", game " << game.id;
            ++compared;
        }
    EXPECT_EQ(compared, games.size());
}

// The rows an earlier version wrote read as they did: every card's name was bare, one that
// began with a quote too; a card without a name, which stood between two separators and was
// refused then, reads now.
TEST_F(RecordImportTest, AnEarlierVersionsExportReadsAsBefore) {
    const std::string file =
        folder.write("files/earlier.csv",
                     "\xEF\xBB\xBF" + HeadingWithComputer + "\r\n" + "Ember Vanguard," + Version +
                         ",2025-12-06T05:36:40Z,2025-12-06T05:46:40Z,won,"
                         "\"\"\"Big\"\" Ron; ; '=Ember Drake; Null Field;\",'-2 life,Quill-PC," +
                         Game1 + "\r\n");
    EXPECT_EQ(counts(importGames(record, file)), std::make_pair(std::size_t{1}, std::size_t{0}));
    const std::vector<GameSummary> games = record.games("Ember Vanguard");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].drawn,
              (std::vector<std::string>{"\"Big\" Ron", "", "'=Ember Drake", "Null Field;"}));
    EXPECT_EQ(games[0].note, "-2 life");
}

#ifndef _WIN32
// A pipe in the place of the file chosen is named for what it is, at once: opening it never
// waits for a writer.
TEST_F(RecordImportTest, APipeIsNoRegularFile) {
    const std::string pipe = path("games.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    try {
        importGames(record, pipe);
        ADD_FAILURE() << "imported";
    } catch (const RecordError& error) {
        EXPECT_EQ(std::string(error.what()), pipe + " is not a regular file");
    }
    EXPECT_EQ(heard, 0);
}
#endif

} // namespace
} // namespace zorvel::record
