// Every fact of a game the record keeps survives the whole way a game travels: its record, the
// record folder's copy, another computer's record, a CSV export, its import into a third
// record, the import of that other computer's record, and a backup restored. The test follows the
// fields' descriptions: a new fact of a game is covered by it once the sample game says it.
#include "record/GameFields.h"

#include "base/BackgroundWork.h"
#include "record/DeckVersion.h"
#include "record/GamesCsv.h"
#include "record/RecordBackups.h"
#include "record/RecordFolder.h"
#include "record/RecordImport.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;
using testing::pathOf;

// A game that says something in every field, each one a text a CSV or a spreadsheet could
// misread.
PlayedGame sampleGame() {
    const std::string list = "3 Ember Drake\n2 Null Field\n";
    PlayedGame game;
    game.deckName = "+Quill, \"Rook\" \xc3\x86nigma";
    game.listText = list;
    game.version = deckVersion(list);
    game.started = 1765000000;
    game.ended = 1765000600;
    game.won = true;
    game.drawn = {"Ember Drake", "Null; Field", "=Null Field"};
    game.left = {{"Ember Drake", 2}};
    game.groups = {{2, "Openers", 1, {"Null; Field"}, Condition::Exactly, 3}};
    game.note = "two lines,\nof \"note\"";
    game.id = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    game.opponent = "-Swarm, \"fast\"";
    game.wentFirst = WentFirst::Opponent;
    return game;
}

// The field's text of a game, as the record keeps it or, for a field kept in a table of its
// own, as the export writes it.
std::string textOf(const GameField& field, const PlayedGame& game) {
    return field.text ? field.text(game) : csvTextOf(field, game);
}

void expectFieldsAlike(const PlayedGame& found, const PlayedGame& expected, const char* where) {
    for (const GameField& field : gameFields())
        EXPECT_EQ(textOf(field, found), textOf(field, expected)) << field.what << " " << where;
}

TEST(GameFieldsTest, TheSampleGameSaysSomethingInEveryField) {
    for (const GameField& field : gameFields()) {
        if (field.imported) {
            EXPECT_NE(textOf(field, sampleGame()), textOf(field, PlayedGame{}))
                << field.what << ": give the sample game a value for it";
        }
    }
}

TEST(GameFieldsTest, EveryFieldSurvivesTheCopyTheExportTheImportsAndARestore) {
    testing::TempFolder temp;
    const std::string shared = temp.path("shared");
    fs::create_directories(pathOf(shared));
    fs::permissions(pathOf(shared), fs::perms::owner_all);

    GameRecord alpha(temp.path("alpha/games.sqlite3"));
    alpha.add(sampleGame());
    RecordFolder(shared, {newComputerId(), "alpha-laptop"}).publish(alpha.path());

    GameRecord beta(temp.path("beta/games.sqlite3"));
    RecordFolder(shared, {newComputerId(), "beta-desk"}).readInto(beta);
    const auto copied = beta.everyGame();
    ASSERT_EQ(copied.size(), 1u);
    PlayedGame there = sampleGame();
    there.computer = "alpha-laptop";
    expectFieldsAlike(copied[0], there, "on the other computer");

    // Imported, a game is this computer's.
    const PlayedGame here = sampleGame();
    const std::string csv = temp.path("games.csv");
    std::ofstream(pathOf(csv), std::ios::binary) << gamesCsv(beta, "beta-desk").text;
    GameRecord fromCsv(temp.path("gamma/games.sqlite3"));
    EXPECT_EQ(importGames(fromCsv, csv).added, 1u);
    ASSERT_EQ(fromCsv.everyGame().size(), 1u);
    expectFieldsAlike(fromCsv.everyGame()[0], here, "after the export's import");

    GameRecord fromRecord(temp.path("delta/games.sqlite3"));
    EXPECT_EQ(importGames(fromRecord, beta.path()).added, 1u);
    const auto taken = fromRecord.take(here.id);
    ASSERT_TRUE(taken);
    expectFieldsAlike(*taken, here, "after the other record's import");
    EXPECT_EQ(taken->listText, here.listText);
    EXPECT_EQ(taken->left, here.left);
    EXPECT_EQ(taken->groups, here.groups);

    BackgroundWork work;
    RecordBackups backups(alpha.path(), work);
    backups.recordChanged();
    work.settle();
    const auto copies = backups.copies();
    ASSERT_FALSE(copies.empty());
    GameRecord restored(temp.path("epsilon/games.sqlite3"));
    restored.replaceContentWith(copies.front().path);
    ASSERT_EQ(restored.everyGame().size(), 1u);
    expectFieldsAlike(restored.everyGame()[0], here, "after a backup's restore");
}

} // namespace
} // namespace zorvel::record
