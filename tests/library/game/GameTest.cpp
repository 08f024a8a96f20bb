#include "game/Game.h"

#include "CardStatFiles.h"
#include "HeldFile.h"
#include "RowTexts.h"
#include "TempFolder.h"
#include "base/Errors.h"
#include "record/Sqlite.h"
#include "services/DummyServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <tuple>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

// A program folder with the statistics, a user's folders, and a deck list to open: the
// places a game lives in from one start to the next.
class Evening {
public:
    Evening() {
        std::filesystem::create_directories(folder_.path("program"));
        std::filesystem::create_directories(folder_.path("decks"));
        CardStatRecord relay = testing::namedRecord("Ash Relay");
        relay.Flags = CardStatRecord::TopDeckFlag;
        folder_.write("program/CardStat.Dat",
                      testing::statisticsBytes({testing::namedRecord("Ember Drake"),
                                                testing::namedRecord("Quartz Sentinel"), relay,
                                                testing::namedRecord("Vanta Prime HQ", 'H')}));
        deckList = folder_.write("decks/Evening.txt", "3 Ember Drake\n2 Quartz Sentinel\n"
                                                      "1 Ash Relay\n1 Vanta Prime HQ\n");
        startGame();
    }

    // A start as the program makes one; the game before it, if any, simply stops.
    void startGame() {
        game.reset();
        game = std::make_unique<Game>(
            GameFolders{folder_.folder() + "program/", folder_.folder() + "user/",
                        folder_.path("state/game"), folder_.path("data/games.sqlite3")},
            pointer);
        game->start();
    }
    void damageStatistics() {
        std::filesystem::resize_file(folder_.path("program/CardStat.Dat"), 50);
    }
    std::string settings() const { return testing::readFile(folder_.path("program/QUILLOX.INI")); }
    std::string path(const std::string& name) const { return folder_.path(name); }

private:
    testing::TempFolder folder_;

public:
    std::string deckList;
    services::DummyServices pointer;
    std::unique_ptr<Game> game;
};

// What the window would show after a step.
struct Shown {
    Texts deckRows;
    Texts drawnRows;
    std::int32_t left;
    bool canUndo;
    bool canRedo;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    auto list = [&out](const Texts& rows) {
        out << "{";
        for (const auto& row : rows)
            out << "\"" << row << "\" ";
        out << "}";
    };
    list(shown.deckRows);
    list(shown.drawnRows);
    return out << " left " << shown.left << " undo " << shown.canUndo << " redo " << shown.canRedo;
}

Shown shownBy(const Game& game) {
    return {texts(game.deck().DeckList), texts(game.deck().AuditList), game.deck().CardsLeft,
            game.canUndo(), game.canRedo()};
}

const Texts AsLoadedDeck = {"Ember Drake  (3)", "Quartz Sentinel  (2)"};
const Texts AsLoadedDrawn = {"Ash Relay", "Vanta Prime HQ"};

struct Step {
    const char* what;
    std::function<void(Evening&)> act;
    Shown shown;
};

TEST(GameTest, APlayersWholeEvening) {
    const Step steps[] = {
        {"open the deck list: the start cards are drawn by the statistics",
         [](Evening& e) { EXPECT_FALSE(e.game->openDeckList(e.deckList)); },
         {AsLoadedDeck, AsLoadedDrawn, 5, true, false}},
        {"draw an Ember Drake",
         [](Evening& e) {
             e.game->select(GameList::Deck, 0);
             e.game->draw();
         },
         {{"Ember Drake  (2)", "Quartz Sentinel  (2)"},
          {"Ash Relay", "Vanta Prime HQ", "Ember Drake"},
          4,
          true,
          false}},
        {"draw a Quartz Sentinel",
         [](Evening& e) {
             e.game->select(GameList::Deck, 1);
             e.game->draw();
         },
         {{"Ember Drake  (2)", "Quartz Sentinel"},
          {"Ash Relay", "Vanta Prime HQ", "Ember Drake", "Quartz Sentinel"},
          3,
          true,
          false}},
        {"put the Ember Drake back",
         [](Evening& e) {
             e.game->select(GameList::Drawn, 2);
             e.game->returnCard();
         },
         {{"Ember Drake  (3)", "Quartz Sentinel"},
          {"Ash Relay", "Vanta Prime HQ", "Quartz Sentinel"},
          4,
          true,
          false}},
        {"undo the return",
         [](Evening& e) { e.game->undo(); },
         {{"Ember Drake  (2)", "Quartz Sentinel"},
          {"Ash Relay", "Vanta Prime HQ", "Ember Drake", "Quartz Sentinel"},
          3,
          true,
          true}},
        {"redo it",
         [](Evening& e) { e.game->redo(); },
         {{"Ember Drake  (3)", "Quartz Sentinel"},
          {"Ash Relay", "Vanta Prime HQ", "Quartz Sentinel"},
          4,
          true,
          false}},
        {"a restart from the same folders brings the game back, without its history",
         [](Evening& e) { e.startGame(); },
         {{"Ember Drake  (3)", "Quartz Sentinel"},
          {"Ash Relay", "Vanta Prime HQ", "Quartz Sentinel"},
          4,
          false,
          false}},
        {"reset",
         [](Evening& e) { e.game->reset(); },
         {AsLoadedDeck, AsLoadedDrawn, 5, true, false}},
        {"enhanced mode off takes the top-deck cards with it: the reset draws by name",
         [](Evening& e) {
             e.game->setOption(settings::GameOption::Enhanced, false);
             EXPECT_FALSE(e.game->options().topDeck);
             e.game->reset();
         },
         {{"Ash Relay", "Ember Drake  (3)", "Quartz Sentinel  (2)"},
          {"Vanta Prime HQ"},
          6,
          true,
          false}},
        {"top-deck cards cannot be had without enhanced mode",
         [](Evening& e) {
             EXPECT_FALSE(e.game->optionAvailable(settings::GameOption::TopDeck));
             e.game->setOption(settings::GameOption::TopDeck, true);
             EXPECT_FALSE(e.game->options().topDeck);
         },
         {{"Ash Relay", "Ember Drake  (3)", "Quartz Sentinel  (2)"},
          {"Vanta Prime HQ"},
          6,
          true,
          false}},
        {"enhanced mode on brings the top-deck cards back on",
         [](Evening& e) {
             e.game->setOption(settings::GameOption::Enhanced, true);
             EXPECT_TRUE(e.game->options().topDeck);
             EXPECT_TRUE(e.game->optionAvailable(settings::GameOption::TopDeck));
             e.game->reset();
         },
         {AsLoadedDeck, AsLoadedDrawn, 5, true, false}},
        {"restore off: a restart starts with no deck",
         [](Evening& e) {
             e.game->setOption(settings::GameOption::RestoreGame, false);
             e.game->finish(122, 265);
             e.startGame();
             EXPECT_FALSE(e.game->options().restoreGame);
         },
         {{}, {}, 0, false, false}},
        {"a damaged statistics file fails the auto-draw, the load changes nothing",
         [](Evening& e) {
             e.damageStatistics();
             EXPECT_TRUE(e.game->openDeckList(e.deckList));
         },
         {{}, {}, 0, false, false}},
    };
    Evening evening;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(evening);
        EXPECT_EQ(shownBy(*evening.game), step.shown);
    }
    EXPECT_EQ(evening.pointer.errors.size(), 0u);
}

TEST(GameTest, InformationLineFollowsOptionsAndStatistics) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    EXPECT_EQ(game.informationLine(0), "Asset - Cost: 1/0/2 Next Turn: 60%");
    EXPECT_EQ(game.informationLine(-1), "Cards left in deck: 5");
    EXPECT_EQ(game.oddsText(0), "");
    game.setOption(settings::GameOption::OddsTurns, true);
    EXPECT_NE(game.oddsText(0).find("Next turn 60.0%"), std::string::npos);
    game.setOption(settings::GameOption::Enhanced, false);
    EXPECT_EQ(game.informationLine(0), "Chance next turn: 60%");
}

TEST(GameTest, DamagedStatisticsRaiseOnceForEachVersionOfTheFile) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    evening.damageStatistics();
    EXPECT_THROW(game.informationLine(0), InOutError);
    EXPECT_EQ(game.informationLine(0), std::nullopt);
    EXPECT_EQ(game.informationLine(1), std::nullopt);
}

// Switched on during play and then killed: the next start still brings the game back, and
// nothing at that start deletes it.
#ifndef _WIN32
TEST(GameTest, RestoreSwitchedOnSurvivesAKill) {
    Evening evening;
    evening.game->setOption(settings::GameOption::RestoreGame, false);
    evening.game->finish(122, 265);
    evening.startGame();
    ASSERT_FALSE(evening.game->options().restoreGame);
    const pid_t child = ::fork();
    if (child == 0) {
        evening.game->setOption(settings::GameOption::RestoreGame, true);
        evening.game->openDeckList(evening.deckList);
        evening.game->select(GameList::Deck, 0);
        evening.game->draw();
        evening.game->settleWrites();
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    evening.startGame();
    EXPECT_TRUE(evening.game->options().restoreGame);
    EXPECT_EQ(shownBy(*evening.game), (Shown{{"Ember Drake  (2)", "Quartz Sentinel  (2)"},
                                             {"Ash Relay", "Vanta Prime HQ", "Ember Drake"},
                                             4,
                                             false,
                                             false}));
}
#endif

TEST(GameTest, ExitStoresThePlaceAndTheOptions) {
    Evening evening;
    evening.game->setOption(settings::GameOption::Autocollapse, true);
    evening.game->finish(40, -7);
    const std::string stored = evening.settings();
    for (const char* line : {"YPos=40", "XPos=-7", "Autocollapse=1", "MVEnhanced=1"})
        EXPECT_NE(stored.find(line), std::string::npos) << line;
}

TEST(GameTest, ALoadAndAResetShowTheBusyPointerWhateverTheirEnd) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.damageStatistics();
    EXPECT_THROW(evening.game->reset(), InOutError);
    EXPECT_TRUE(evening.game->openDeckList(evening.deckList));
    EXPECT_EQ(evening.pointer.pointerShapes, "HNHNHN");
}

#ifdef _WIN32
// Another program holds the settings file without sharing it: a start waits for it once, not
// once for each key, and starts with the defaults; an option click does not wait at all, and
// the option reaches the file once it is free.
TEST(GameTest, SettingsHeldByAnotherProgramCostAStartOneWait) {
    Evening evening;
    evening.game.reset();
    const std::string file = evening.path("program/QUILLOX.INI");
    std::ofstream(testing::pathOf(file), std::ios::binary) << "[ZORVEL]\r\nOddsturns=1\r\n";
    services::DummyServices pointer;
    Game game(GameFolders{evening.path("program/"), evening.path("user/"), "", ""}, pointer);
    const testing::HeldFile held(file, evening.path("held"));
    ASSERT_TRUE(held.held()) << "the other program did not take the file";
    const auto start = std::chrono::steady_clock::now();
    game.start();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_FALSE(game.options().oddsTurns) << "the defaults stand in for a file that is held";

    // The file stays held for seconds yet: a click that waited for it would take a second.
    const auto click = std::chrono::steady_clock::now();
    game.setOption(settings::GameOption::Autocollapse, true);
    EXPECT_LT(std::chrono::steady_clock::now() - click, std::chrono::milliseconds(500));
    game.settleWrites();
}
#endif

// A result ends the game: it is recorded, the next game starts as a reset starts one, and undo
// takes both back; a record that cannot be written keeps the result for the next chance.
TEST(GameTest, AResultIsRecordedAndTakenBackWithItsChange) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.game->select(GameList::Deck, 0);
    evening.game->draw();
    const Shown played = shownBy(*evening.game);
    EXPECT_EQ(evening.game->recordResult(true).sentence(),
              "Game recorded: won (this deck: 1 won of 1)");
    EXPECT_EQ(texts(evening.game->deck().DeckList), AsLoadedDeck) << "the next game started";
    record::GameRecord record(evening.path("data/games.sqlite3"));
    auto games = record.games("Evening");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].won);
    EXPECT_EQ(games[0].drawn,
              (std::vector<std::string>{"Ash Relay", "Vanta Prime HQ", "Ember Drake"}));

    const auto takenBack = evening.game->undo();
    EXPECT_EQ(shownBy(*evening.game),
              (Shown{played.deckRows, played.drawnRows, played.left, true, true}));
    EXPECT_TRUE(record.games("Evening").empty()) << "undo took the result back";
    ASSERT_TRUE(takenBack);
    EXPECT_EQ(takenBack->wordings,
              (std::vector<std::string>{"Result taken back: won (this deck: 0 won of 0)",
                                        "Taken back: won (this deck: 0 won of 0)",
                                        "Taken back: won, 0 won of 0", "Taken back: won"}));
    const auto broughtBack = evening.game->redo();
    EXPECT_EQ(record.games("Evening").size(), 1u) << "redo brought it back";
    ASSERT_TRUE(broughtBack);
    EXPECT_EQ(broughtBack->sentence(), "Result brought back: won (this deck: 1 won of 1)");
    evening.game->select(GameList::Deck, 0);
    evening.game->draw();
    EXPECT_FALSE(evening.game->undo()) << "a draw taken back says nothing of results";

    {
        record::Database other(evening.path("data/games.sqlite3"), 0);
        other.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(evening.game->recordResult(false), record::RecordError);
        EXPECT_EQ(texts(evening.game->deck().DeckList), AsLoadedDeck) << "the game goes on";
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(evening.game->recordResult(true).sentence(),
              "Game recorded: won (this deck: 2 won of 3)");
    games = record.games("Evening");
    ASSERT_EQ(games.size(), 3u) << "the result kept back went in with the next";
    EXPECT_FALSE(games[1].won);
}

// A group's need counts what the game has drawn of it: Ember Drake (3 of 5 cards) needing 2,
// through draws, undo, redo and a reset.
TEST(GameTest, DrawnCardsCountTowardTheirGroupsNeed) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.setOption(settings::GameOption::OddsTurns, true);
    game.setGroupNeed(1, 2);
    game.toggleMark(0);
    EXPECT_EQ(game.informationLine(-1), "Group 1: 3 left, needs 2. Next turn: 0.0%");
    game.select(GameList::Deck, 0);
    game.draw();
    EXPECT_EQ(game.informationLine(-1), "Group 1: 2 left, needs 2, 1 drawn. Next turn: 50.0%")
        << "one more of the two left in four";
    game.select(GameList::Deck, 0);
    game.draw();
    const std::string met = "Group 1: 1 left, needs 2, met. Next turn: 100.0%";
    EXPECT_EQ(game.informationLine(-1), met);
    EXPECT_EQ(game.groupOddsText().substr(0, game.groupOddsText().find('\n')),
              "Group 1: Met \xB7 Next turn 100.0% \xB7 2 turns 100.0% \xB7 3 turns 100.0% \xB7 "
              "5 turns 100.0%");
    EXPECT_EQ(game.groupChart().groups.at(0).chanceWithin(1), 1000);
    EXPECT_TRUE(game.groupChart().groups.at(0).met);
    game.undo();
    EXPECT_EQ(game.informationLine(-1), "Group 1: 2 left, needs 2, 1 drawn. Next turn: 50.0%");
    game.redo();
    EXPECT_EQ(game.informationLine(-1), met);
    game.reset();
    EXPECT_EQ(game.informationLine(-1), "Group 1: 3 left, needs 2. Next turn: 0.0%")
        << "a new game has drawn nothing";
}

// A deadline is a turn of the game: the cards drawn during play bring it nearer (the auto-draw's
// Ash Relay and Vanta Prime HQ are none of them), and once it has come the plan is judged on what
// was drawn, through undo and redo.
TEST(GameTest, ADeadlineArrivesWithTheTurnsOfTheGame) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.setOption(settings::GameOption::OddsTurns, true);
    const auto rowOf = [&game](const std::string& name) {
        for (int row = 0; row < game.deck().DeckList.count(); ++row)
            if (game.deck().DeckList.entry(row).CardName == name)
                return row;
        return -1;
    };
    game.toggleMark(rowOf("Ember Drake"));
    game.setGroupDeadline(1, 2);
    const auto drawOne = [&](const std::string& name) {
        game.select(GameList::Deck, rowOf(name));
        game.draw();
    };
    const auto group = [&game] { return game.groupChart().groups.at(0); };
    // Two draws from 5 cards miss all 3 Ember Drakes in 2 / 5 * 1 / 4 of the orders.
    EXPECT_EQ(group().chanceWithin(2), 900) << "two turns to come";
    drawOne("Quartz Sentinel");
    EXPECT_EQ(group().chanceWithin(1), 750) << "one turn to come";
    EXPECT_FALSE(group().missed);
    drawOne("Quartz Sentinel");
    EXPECT_EQ(group().standing, 0);
    EXPECT_TRUE(group().missed);
    EXPECT_EQ(group().chanceWithin(5), 0) << "no later turn saves it";
    EXPECT_NE(game.informationLine(-1)->find("3 left, missed. Next turn: 0.0%"), std::string::npos)
        << *game.informationLine(-1);
    EXPECT_EQ(game.groupOddsText(), "Group 1: Missed");
    // A card of the group drawn after the deadline does not mend it.
    drawOne("Ember Drake");
    EXPECT_TRUE(group().missed) << "drawn on turn 3, after its deadline";
    game.undo();
    game.undo();
    EXPECT_FALSE(group().missed);
    drawOne("Ember Drake");
    EXPECT_TRUE(group().met) << "one drawn by turn 2";
    EXPECT_EQ(group().standing, 1000);
    game.undo();
    game.redo();
    EXPECT_TRUE(group().met);
    game.reset();
    EXPECT_EQ(group().chanceWithin(2), 900) << "a new game's turns";
}

// The turns gone are counted with the test the game's auto-draw drew with: switching the top-deck
// cards off during a game takes none of its start cards for turns of play.
TEST(GameTest, AnOptionChangedDuringAGameLeavesItsTurnsAsTheyWere) {
    Evening evening;
    Game& game = *evening.game;
    game.setOption(settings::GameOption::Enhanced, true);
    game.setOption(settings::GameOption::TopDeck, true);
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    ASSERT_EQ(game.deck().AuditList.count(), 2) << "Ash Relay by the statistics, and the HQ";
    ASSERT_EQ(game.deck().DeckList.entry(0).CardName, "Ember Drake");
    game.toggleMark(0);
    game.setGroupDeadline(1, 1);
    EXPECT_FALSE(game.groupChart().groups.at(0).missed);
    game.setOption(settings::GameOption::TopDeck, false);
    EXPECT_FALSE(game.groupChart().groups.at(0).missed) << "no turn of play has gone";
    game.reset();
    EXPECT_EQ(game.deck().AuditList.count(), 1) << "the next game draws the HQ alone";
    EXPECT_FALSE(game.groupChart().groups.at(0).missed);
}

// A group's condition and deadline stay with the game through a restart, and with the deck in
// the record for its next load.
TEST(GameTest, ConditionsAndDeadlinesComeBackWithTheGameAndTheDeck) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.game->toggleMark(0);
    evening.game->setGroupCondition(1, Condition::AtMost);
    evening.game->setGroupNeed(1, 1);
    evening.game->setGroupDeadline(1, 3);
    EXPECT_EQ(evening.game->informationLine(-1),
              "Group 1: 3 left. Next turn: 100.0% (at most 1 by turn 3)");
    const CardGroups planned = evening.game->groups();
    evening.game->settleWrites();
    evening.startGame();
    EXPECT_TRUE(evening.game->groups() == planned) << "the kept game";
    evening.game->reset();
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    EXPECT_EQ(evening.game->groups().planText(1), "at most 1 by turn 3") << "the record's";
}

// After won, won, lost every wording of the line says which count is the games won.
TEST(GameTest, TheResultLineNamesWhatItCounts) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.game->recordResult(true);
    evening.game->recordResult(true);
    EXPECT_EQ(evening.game->recordResult(false).wordings,
              (std::vector<std::string>{"Game recorded: lost (this deck: 2 won of 3)",
                                        "Recorded: lost (this deck: 2 won of 3)",
                                        "Recorded: lost, 2 won of 3", "Lost: 2 won of 3"}));
}

// The opponent named: the line says against whom while it fits, then gives the name up before the
// count.
TEST(GameTest, TheResultLineNamesTheOpponentWhereItFits) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.game->recordResult(true);
    evening.game->setOpponent("Swarm");
    evening.game->recordResult(true);
    evening.game->setOpponent("Swarm \xC9lite");
    evening.game->setWentFirst(WentFirst::Opponent);
    EXPECT_EQ(evening.game->recordResult(false).wordings,
              (std::vector<std::string>{"Game recorded: lost against Swarm \u00C9lite (this deck: "
                                        "2 won of 3)",
                                        "Recorded: lost against Swarm \u00C9lite (this deck: 2 won "
                                        "of 3)",
                                        "Recorded: lost against Swarm \u00C9lite, 2 won of 3",
                                        "Lost against Swarm \u00C9lite: 2 won of 3",
                                        "Recorded: lost, 2 won of 3", "Lost: 2 won of 3"}));
    // The record has both, its text in UTF-8.
    const auto games = record::GameRecord(evening.path("data/games.sqlite3")).games("Evening");
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].opponent, "Swarm \xC3\x89lite");
    EXPECT_EQ(games[0].wentFirst, record::WentFirst::Opponent);
    EXPECT_EQ(games[1].opponent, "Swarm");
    EXPECT_EQ(games[1].wentFirst, record::WentFirst::NotSaid);
    EXPECT_EQ(games[2].opponent, "");
    const auto takenBack = evening.game->undo();
    ASSERT_TRUE(takenBack);
    EXPECT_EQ(takenBack->wordings,
              (std::vector<std::string>{"Result taken back: lost against Swarm \u00C9lite (this "
                                        "deck: 2 won of 2)",
                                        "Taken back: lost against Swarm \u00C9lite (this deck: 2 "
                                        "won of 2)",
                                        "Taken back: lost against Swarm \u00C9lite, 2 won of 2",
                                        "Taken back: lost against Swarm \u00C9lite",
                                        "Taken back: lost, 2 won of 2", "Taken back: lost"}));
}

// Whom the game is against and who went first: given at any time of the game, steps of the
// history as a draw is, kept with the game through a restart, and gone for the next game (a
// reset, a load, a result) until undo brings the game back.
TEST(GameTest, TheOpponentAndWhoWentFirstBelongToTheirGame) {
    struct OpponentStep {
        const char* what;
        std::function<void(Evening&)> act;
        std::string opponent;
        WentFirst wentFirst;
    };
    const OpponentStep steps[] = {
        {"a new deck's game is against no one yet",
         [](Evening& e) { ASSERT_FALSE(e.game->openDeckList(e.deckList)); }, "",
         WentFirst::NotSaid},
        {"the opponent named, on one line without blanks around it",
         [](Evening& e) { e.game->setOpponent(" \tSwarm\r\n"); }, "Swarm", WentFirst::NotSaid},
        {"who went first, after a draw",
         [](Evening& e) {
             e.game->select(GameList::Deck, 0);
             e.game->draw();
             e.game->setWentFirst(WentFirst::Opponent);
         },
         "Swarm", WentFirst::Opponent},
        {"undo takes who went first back", [](Evening& e) { e.game->undo(); }, "Swarm",
         WentFirst::NotSaid},
        {"undo of the draw leaves the opponent",
         [](Evening& e) {
             e.game->undo();
             EXPECT_EQ(e.game->deck().AuditList.count(), 2);
         },
         "Swarm", WentFirst::NotSaid},
        {"redo brings both back",
         [](Evening& e) {
             e.game->redo();
             e.game->redo();
         },
         "Swarm", WentFirst::Opponent},
        {"a restart keeps the game with them", [](Evening& e) { e.startGame(); }, "Swarm",
         WentFirst::Opponent},
        {"a name too long for the line is cut; a blank one is none",
         [](Evening& e) {
             e.game->setOpponent(std::string(MaxOpponentLength + 20, 'x'));
             EXPECT_EQ(e.game->opponent(), std::string(MaxOpponentLength, 'x'));
             e.game->setOpponent(" \xA0 ");
         },
         "", WentFirst::Opponent},
        {"undo brings the name back", [](Evening& e) { e.game->undo(); }, std::string(100, 'x'),
         WentFirst::Opponent},
        {"a reset starts a game against no one", [](Evening& e) { e.game->reset(); }, "",
         WentFirst::NotSaid},
        {"undoing the reset brings the game back with them", [](Evening& e) { e.game->undo(); },
         std::string(100, 'x'), WentFirst::Opponent},
        {"a deck pasted starts a game against no one",
         [](Evening& e) { ASSERT_FALSE(e.game->pasteDeckList("2 Ember Drake\n")); }, "",
         WentFirst::NotSaid},
        {"undoing the load brings them back", [](Evening& e) { e.game->undo(); },
         std::string(100, 'x'), WentFirst::Opponent},
        {"a result: the next game is against no one",
         [](Evening& e) {
             e.game->setOpponent("Ravens");
             e.game->setWentFirst(WentFirst::Player);
             e.game->recordResult(true);
         },
         "", WentFirst::NotSaid},
        {"undoing the result brings its game back",
         [](Evening& e) {
             const auto line = e.game->undo();
             ASSERT_TRUE(line);
             EXPECT_EQ(line->sentence(),
                       "Result taken back: won against Ravens (this deck: 0 won of 0)");
         },
         "Ravens", WentFirst::Player},
    };
    Evening evening;
    for (const OpponentStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(evening);
        EXPECT_EQ(evening.game->opponent(), step.opponent);
        EXPECT_EQ(evening.game->wentFirst(), step.wentFirst);
    }
    EXPECT_EQ(evening.pointer.errors.size(), 0u);
    // Brought back, the result is in the record with both.
    ASSERT_TRUE(evening.game->redo());
    const auto games = record::GameRecord(evening.path("data/games.sqlite3")).games("Evening");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].opponent, "Ravens");
    EXPECT_EQ(games[0].wentFirst, record::WentFirst::Player);
}

// The player's groups: Ember Drake (3) and Quartz Sentinel (2) of 5 cards left. A card is in one
// group at most; groups follow their cards through draws, returns, undo and redo, stay through a
// reset and a restart, and belong to their deck: kept in the record under its name, they come
// back with it, for the cards it still holds; undoing a load brings the earlier deck's back.
TEST(GameTest, GroupsBelongToTheirDeck) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.setOption(settings::GameOption::OddsTurns, true);
    game.toggleMark(0);
    EXPECT_EQ(game.groupOfRow(0), 1) << "the first group is the current one at first";
    EXPECT_EQ(game.groupOfRow(1), 0);
    EXPECT_EQ(game.informationLine(-1), "Group 1: 3 left. Next turn: 60.0%");
    EXPECT_EQ(game.groupOddsText().substr(0, 25), "Group 1: Next turn 60.0% ");

    game.chooseGroup(2);
    game.renameGroup(2, "Walls");
    game.setGroupNeed(2, 2);
    game.toggleMark(1);
    EXPECT_EQ(game.groupOfRow(1), 2);
    EXPECT_EQ(game.informationLine(-1), "Walls: 2 left, needs 2. Next turn: 0.0%")
        << "one card a turn meets no need of two next turn";
    game.chooseGroup(1);
    game.toggleMark(1);
    EXPECT_EQ(game.groupOfRow(1), 1) << "marked into another group, a card moves";
    game.chooseGroup(2);
    game.toggleMark(1);

    game.select(GameList::Deck, 0);
    game.draw();
    EXPECT_EQ(game.deck().groupLeft(1), 2) << "the drawn copy left the group's count";
    game.undo();
    EXPECT_EQ(game.deck().groupLeft(1), 3);
    game.redo();
    game.reset();
    EXPECT_EQ(game.deck().groupLeft(1), 3) << "a reset keeps the groups";

    game.settleWrites();
    evening.startGame();
    const auto expectEveningGroups = [&evening](const char* when) {
        const CardGroups& groups = evening.game->groups();
        EXPECT_EQ(groups.cardsOf(1), (std::vector<std::string>{"Ember Drake"})) << when;
        EXPECT_EQ(groups.cardsOf(2), (std::vector<std::string>{"Quartz Sentinel"})) << when;
        EXPECT_EQ(groups.group(2).name, "Walls") << when;
        EXPECT_EQ(groups.group(2).need, 2) << when;
    };
    expectEveningGroups("kept with the game for the next start");

    const std::string other = evening.path("decks/Other.txt");
    std::ofstream(other) << "2 Null Field\n";
    ASSERT_FALSE(evening.game->openDeckList(other));
    EXPECT_FALSE(evening.game->groups().anyCards()) << "another deck has groups of its own";
    EXPECT_EQ(evening.game->informationLine(-1), "Cards left in deck: 2");
    evening.game->undo();
    expectEveningGroups("undoing the load");
    evening.game->redo();
    EXPECT_FALSE(evening.game->groups().anyCards()) << "redoing the load";

    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    expectEveningGroups("the deck loaded again");

    // The list changed: its groups keep the cards it still holds, and say nothing of the rest.
    std::ofstream(evening.deckList) << "3 Ember Drake\n1 Ash Relay\n2 Null Field\n";
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    EXPECT_EQ(evening.game->groups().cardsOf(1), (std::vector<std::string>{"Ember Drake"}));
    EXPECT_FALSE(evening.game->groups().hasCards(2));
    EXPECT_EQ(evening.game->groups().group(2).name, "Walls");

    // A pasted deck's groups last for its game: nothing of them is kept under its name.
    ASSERT_FALSE(evening.game->pasteDeckList("2 Null Field\n"));
    EXPECT_FALSE(evening.game->groups().anyCards());
    evening.game->toggleMark(0);
    EXPECT_TRUE(evening.game->record().deckGroups("Pasted deck").empty());
    ASSERT_FALSE(evening.game->pasteDeckList("2 Null Field\n"));
    EXPECT_FALSE(evening.game->groups().anyCards());
}

// The record files each game under the groups as they stood when it started, which takes in
// what the player set before the first draw: a change made once cards are drawn is the next
// game's.
TEST(GameTest, AGameIsRecordedWithTheGroupsItStartedWith) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.select(GameList::Deck, 1);
    game.draw();
    game.toggleMark(0);
    game.recordResult(true);
    game.select(GameList::Deck, 1);
    game.draw();
    game.undo();
    game.setGroupNeed(1, 3); // nothing drawn since the start: the game's plan
    game.draw();
    game.setGroupNeed(1, 2);
    game.recordResult(false);
    auto& record = game.record();
    const auto games = record.games("Evening");
    ASSERT_EQ(games.size(), 2u);
    const auto first = record.take(games[1].id);
    const auto second = record.take(games[0].id);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->groups.empty()) << "marked once a card was drawn";
    ASSERT_EQ(second->groups.size(), 1u);
    EXPECT_EQ(second->groups[0].number, 1);
    EXPECT_EQ(second->groups[0].need, 3) << "set before the game's first draw, not after";
    EXPECT_EQ(second->groups[0].cards, (std::vector<std::string>{"Ember Drake"}));
}

// The same deck list loaded twice: what is marked in the second load is the deck's, and undoing
// that load shows the deck's groups as the record keeps them, never an older copy that the next
// mark would write over the newer.
// Each change of the groups is a step: undo takes back the last (a mark, the need, the name,
// the current group) before the draw or load under it, redo brings each back, and the record's
// groups, the plan the game is recorded under and the kept game follow.
TEST(GameTest, GroupChangesAreStepsOfTheHistory) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.toggleMark(0);
    game.chooseGroup(2);
    game.renameGroup(2, "Walls");
    game.setGroupNeed(2, 2);
    game.toggleMark(1);
    const auto recordedCards = [&game](int number) {
        for (const record::CardGroup& group : game.record().deckGroups("Evening"))
            if (group.number == number)
                return group.cards;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(recordedCards(2), (std::vector<std::string>{"Quartz Sentinel"}));

    game.undo();
    EXPECT_FALSE(game.groups().hasCards(2)) << "the last mark";
    EXPECT_TRUE(recordedCards(2).empty()) << "the record follows";
    game.undo();
    EXPECT_EQ(game.groups().group(2).need, 1);
    game.undo();
    EXPECT_EQ(game.groups().group(2).name, "Group 2");
    game.undo();
    EXPECT_EQ(game.currentGroup(), 1);
    game.undo();
    EXPECT_FALSE(game.groups().anyCards()) << "the first mark, not the load before it";
    EXPECT_EQ(game.deck().FullDeck.count(), 4);
    EXPECT_TRUE(game.canUndo()) << "the load is still there to take back";

    for (int step = 0; step < 5; ++step)
        game.redo();
    EXPECT_FALSE(game.canRedo());
    EXPECT_EQ(game.currentGroup(), 2);
    EXPECT_EQ(game.groups().group(2).name, "Walls");
    EXPECT_EQ(game.groups().group(2).need, 2);
    EXPECT_EQ(recordedCards(2), (std::vector<std::string>{"Quartz Sentinel"}));
    EXPECT_EQ(game.deck().GroupsAtStart, game.groups()) << "made before the first draw";

    // A choice that changes nothing is no step.
    game.chooseGroup(2);
    game.setGroupNeed(2, 2);
    game.undo();
    EXPECT_FALSE(game.groups().hasCards(2));
    game.redo();

    // A group's condition and deadline are steps too.
    game.setGroupCondition(2, Condition::AtMost);
    game.setGroupDeadline(2, 3);
    game.undo();
    EXPECT_EQ(game.groups().group(2).deadline, 0);
    EXPECT_EQ(game.groups().group(2).condition, Condition::AtMost);
    game.undo();
    EXPECT_EQ(game.groups().group(2).condition, Condition::AtLeast);
    game.redo();
    game.redo();
    EXPECT_EQ(game.groups().planText(2), "at most 2 by turn 3");

    // Taken back during play, a mark leaves the game's plan as it was at its start.
    game.select(GameList::Deck, 0);
    game.draw();
    game.toggleMark(0);
    EXPECT_EQ(game.groupOfRow(0), 2);
    EXPECT_NE(game.deck().GroupsAtStart, game.groups()) << "a change during play";
    game.undo();
    EXPECT_EQ(game.groupOfRow(0), 1);
    EXPECT_EQ(game.deck().GroupsAtStart, game.groups());

    game.undo();
    game.settleWrites();
    evening.startGame();
    EXPECT_EQ(evening.game->groups().cardsOf(2), (std::vector<std::string>{"Quartz Sentinel"}))
        << "the kept game follows";
}

TEST(GameTest, UndoingALoadShowsTheDecksGroupsAsTheyAreNow) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.toggleMark(0);
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.toggleMark(1);
    game.undo();
    EXPECT_EQ(game.groups().cardsOf(1), (std::vector<std::string>{"Ember Drake"}))
        << "the mark goes first";
    game.undo();
    EXPECT_EQ(game.groups().cardsOf(1), (std::vector<std::string>{"Ember Drake"}));
    game.redo();
    game.redo();
    EXPECT_EQ(game.groups().cardsOf(1).size(), 2u);
}

// A record another program holds refuses the groups: the player hears of it once, the marks
// stand, and they reach the record with the next load once it is free.
TEST(GameTest, GroupsTheRecordRefusedReachItLater) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.record();
    {
        record::Database holder(evening.path("data/games.sqlite3"), 0);
        holder.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(game.toggleMark(0), record::RecordError);
        EXPECT_NO_THROW(game.toggleMark(1)) << "said once";
        EXPECT_EQ(game.groups().cardsOf(1).size(), 2u);
        holder.exec("COMMIT");
    }
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    EXPECT_EQ(game.groups().cardsOf(1),
              (std::vector<std::string>{"Ember Drake", "Quartz Sentinel"}));
}

// A job's end is told from the background once the job has let the record go: the window's
// thread, hearing of it, finds the record free for the results owed meanwhile, however late the
// background's thread runs on.
TEST(GameTest, AJobsEndIsToldOnceTheRecordIsFree) {
    testing::TempFolder folder;
    RecordWork work(folder.path("games.sqlite3"));
    std::promise<void> told;
    std::promise<void> looked;
    work.post(
        nullptr, [](record::GameRecord&) {},
        [&told, after = looked.get_future().share()] {
            told.set_value();
            after.wait();
        });
    told.get_future().wait();
    EXPECT_TRUE(work.tryWriting().owns_lock());
    looked.set_value();
    work.settle();
}

// While the record's work in the background holds it (an import), a result and a change of
// the groups wait as owed rather than for its lock, the result counted in its line, and both
// reach the record once the work has ended.
TEST(GameTest, TheRecordsWorkInTheBackgroundHoldsResultsAndGroupsBackUntilItEnds) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.record();
    std::promise<void> started;
    std::promise<void> release;
    game.recordWork().post(nullptr,
                           [&started, held = release.get_future().share()](record::GameRecord&) {
                               started.set_value();
                               held.wait();
                           });
    started.get_future().wait();
    EXPECT_EQ(game.recordResult(true).sentence(), "Game recorded: won (this deck: 1 won of 1)");
    EXPECT_NO_THROW(game.toggleMark(0));
    const std::string path = evening.path("data/games.sqlite3");
    EXPECT_TRUE(record::GameRecord(path).games("Evening").empty());
    release.set_value();
    game.recordWork().settle();
    game.recordWorkEnded();
    record::GameRecord record(path);
    EXPECT_EQ(record.games("Evening").size(), 1u);
    ASSERT_EQ(record.deckGroups("Evening").size(), 1u);
    EXPECT_EQ(record.deckGroups("Evening")[0].cards.size(), 1u);
}

// A record held by another program through the last result and the exit: the next start
// brings the result back with the deck's name and start, and records it with the next one.
TEST(GameTest, ARestartKeepsTheDecksNameAndTheResultsNotYetRecorded) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.game->setOpponent("Tide");
    evening.game->setWentFirst(WentFirst::Player);
    {
        record::GameRecord create(evening.path("data/games.sqlite3"));
        create.decks();
        record::Database other(evening.path("data/games.sqlite3"), 0);
        other.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(evening.game->recordResult(false), record::RecordError);
        EXPECT_THROW(evening.game->finish(122, 265), record::RecordError);
        other.exec("ROLLBACK");
    }
    evening.startGame();
    EXPECT_EQ(evening.game->recordResult(true).sentence(),
              "Game recorded: won (this deck: 1 won of 2)")
        << "recorded under the deck list's name, not as a restored deck";
    record::GameRecord record(evening.path("data/games.sqlite3"));
    const auto games = record.games("Evening");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_FALSE(games[1].won);
    EXPECT_EQ(games[1].drawn, (std::vector<std::string>{"Ash Relay", "Vanta Prime HQ"}));
    EXPECT_LE(games[1].started, games[0].started);
    EXPECT_EQ(games[1].opponent, "Tide") << "the result waiting kept its opponent";
    EXPECT_EQ(games[1].wentFirst, record::WentFirst::Player);
    EXPECT_EQ(games[0].opponent, "") << "the next game started against no one";
    EXPECT_TRUE(record.games("Restored deck").empty());

    // Once recorded, a further start brings nothing back twice.
    evening.game->finish(122, 265);
    evening.startGame();
    EXPECT_EQ(evening.game->recordResult(true).sentence(),
              "Game recorded: won (this deck: 2 won of 3)");
}

// Three results, W, X and A; X and A deleted in the Games window and brought back there; the
// tracker's undo takes back A, its own last result, and nothing else. Redo brings A back as it
// was taken back, its note with it.
TEST(GameTest, UndoAndRedoActOnTheirOwnGameExactly) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    game.recordResult(true);
    game.recordResult(false);
    game.select(GameList::Deck, 0);
    game.draw();
    game.recordResult(true);
    record::GameRecord& record = game.record();
    auto games = record.games("Evening");
    ASSERT_EQ(games.size(), 3u);
    const std::string a = games[0].id;
    const std::string x = games[1].id;
    const auto takenX = record.take(x);
    const auto takenA = record.take(a);
    record.add(*takenA);
    record.add(*takenX);
    record.setNote(a, "misplayed turn 4");
    const auto before = record.games("Evening");

    game.undo();
    games = record.games("Evening");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_TRUE(std::none_of(games.begin(), games.end(),
                             [&a](const record::GameSummary& g) { return g.id == a; }));
    EXPECT_TRUE(std::any_of(games.begin(), games.end(),
                            [&x](const record::GameSummary& g) { return g.id == x; }));

    game.redo();
    games = record.games("Evening");
    ASSERT_EQ(games.size(), 3u);
    const auto back = std::find_if(games.begin(), games.end(),
                                   [&a](const record::GameSummary& g) { return g.id == a; });
    ASSERT_NE(back, games.end());
    const auto was = std::find_if(before.begin(), before.end(),
                                  [&a](const record::GameSummary& g) { return g.id == a; });
    EXPECT_EQ(back->note, "misplayed turn 4");
    EXPECT_EQ(std::tie(back->started, back->ended, back->drawn),
              std::tie(was->started, was->ended, was->drawn));
}

// Deck A opened, deck B opened by mistake and taken back: the result is A's, under A's name,
// with the start of A's game; redoing the load gives B its name back.
TEST(GameTest, AGameIsFiledUnderTheDeckThatWasPlayed) {
    Evening evening;
    Game& game = *evening.game;
    ASSERT_FALSE(game.openDeckList(evening.deckList));
    const std::string other = evening.path("decks/Other.txt");
    std::ofstream(other) << "4 Quartz Sentinel\n";
    ASSERT_FALSE(game.openDeckList(other));
    game.undo();
    game.recordResult(true);
    record::GameRecord record(evening.path("data/games.sqlite3"));
    ASSERT_EQ(record.games("Evening").size(), 1u);
    EXPECT_TRUE(record.games("Other").empty());
    EXPECT_NE(record.versions("Evening")[0].listText.find("Ember Drake"), std::string::npos);

    ASSERT_FALSE(game.openDeckList(other));
    game.undo();
    game.redo();
    game.recordResult(false);
    EXPECT_EQ(record.games("Other").size(), 1u);
    EXPECT_EQ(record.games("Evening").size(), 1u);
}

// A result taken back while another program holds the record leaves it at the next chance,
// even after a restart.
TEST(GameTest, AResultTakenBackLeavesTheRecordLate) {
    Evening evening;
    ASSERT_FALSE(evening.game->openDeckList(evening.deckList));
    evening.game->recordResult(true);
    {
        record::Database other(evening.path("data/games.sqlite3"), 0);
        other.exec("BEGIN EXCLUSIVE");
        EXPECT_THROW(evening.game->undo(), record::RecordError);
        EXPECT_THROW(evening.game->finish(122, 265), record::RecordError);
        other.exec("ROLLBACK");
    }
    record::GameRecord record(evening.path("data/games.sqlite3"));
    EXPECT_EQ(record.games("Evening").size(), 1u) << "still held when the program ended";
    evening.startGame();
    evening.game->finish(122, 265);
    EXPECT_TRUE(record.games("Evening").empty()) << "gone at the next chance";
}

#ifndef _WIN32
// A deck list whose file name is in another code page than UTF-8 is recorded under a UTF-8 name,
// which every reader of the record (its window among them) can find again.
TEST(GameTest, ADeckNameInAnotherCodePageIsRecordedAsUtf8) {
    Evening evening;
    const std::string latin1 = evening.path("decks/D\xe9j\xe0 vu.txt");
    std::ofstream(latin1) << "3 Ember Drake\n";
    ASSERT_FALSE(evening.game->openDeckList(latin1));
    evening.game->recordResult(true);
    record::GameRecord record(evening.path("data/games.sqlite3"));
    EXPECT_EQ(record.games("D\xc3\xa9j\xc3\xa0 vu").size(), 1u);
}
#endif

} // namespace
} // namespace zorvel
