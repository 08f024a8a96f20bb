/*
 * Writes games in progress to text and files, reads them back, and makes sure that damaged or
 * impossible ones are refused. encodeGame and decodeGame turn a tracker into text and back, and
 * saveGame and loadGame do the same with a file; a refusal is a null pointer or false. The number
 * in the first line tells the form, which depends on what the game holds: groups, conditions and
 * deadlines, or an opponent. Tests of refusal mostly start from a text that decodes, and change
 * one thing in it.
 */
#include "deck/KeptGameFile.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"

#include "RowTexts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace zorvel {
namespace {

using testing::Texts;
using testing::texts;

// A game in progress: loaded, a card drawn, selections where the player left them.
std::unique_ptr<DeckTracker> gameInProgress() {
    auto deck = std::make_unique<DeckTracker>();
    // The list gives 2 Alpha Base, 1 Beta and 2 Vanta HQ, a total of 3 + 1 + 2 - 1 = 5. Both HQ
    // copies are drawn at once, which leaves 3, and drawing Beta at row 1 leaves 2. AuditList then
    // has three rows, so row 2, selected below, is Beta.
    loadDeckList(*deck, "3 Alpha Base\n1 Beta\n2 Vanta HQ\n-1 Alpha Base\n", nameMarksHq);
    deck->DeckList.setSelected(1);
    deck->drawSelected();
    deck->DeckList.setSelected(0);
    deck->AuditList.setSelected(2);
    return deck;
}

// Compares the state that a kept game carries, row by row and field by field. Anything added to
// the file form needs a line here, or the round trips would pass without it.
void expectSameGame(const DeckTracker& kept, const DeckTracker& game) {
    EXPECT_EQ(texts(kept.FullDeck), texts(game.FullDeck));
    EXPECT_EQ(texts(kept.DeckList), texts(game.DeckList));
    EXPECT_EQ(texts(kept.AuditList), texts(game.AuditList));
    EXPECT_EQ(kept.DeckList.selected(), game.DeckList.selected());
    EXPECT_EQ(kept.AuditList.selected(), game.AuditList.selected());
    EXPECT_EQ(kept.DeckTotal, game.DeckTotal);
    EXPECT_EQ(kept.CardsLeft, game.CardsLeft);
    EXPECT_TRUE(kept.Groups == game.Groups);
    EXPECT_TRUE(kept.GroupsAtStart == game.GroupsAtStart);
    EXPECT_EQ(kept.Opponent, game.Opponent);
    EXPECT_EQ(kept.WentFirst, game.WentFirst);
}

TEST(KeptGameFileTest, RoundTripKeepsEverything) {
    testing::TempFolder folder;
    const auto game = gameInProgress();
    // The two folders in this path do not exist yet, so saveGame has to create them.
    const std::string path = folder.path("state/zorvel/game");
    ASSERT_TRUE(saveGame(path, *game));
    const auto kept = loadGame(path);
    ASSERT_TRUE(kept);
    expectSameGame(*kept, *game);
    EXPECT_EQ(texts(kept->AuditList), (Texts{"Vanta HQ", "Vanta HQ", "Beta"}));

    // Groups are kept too, with their names and needs, and as they stood at the game's start; a
    // game without them is written as before, for programs that know none.
    EXPECT_EQ(encodeGame(*game).substr(0, 14), "ZORVEL GAME 1\n");
    game->Groups.put("Alpha Base", 1);
    game->Groups.put("Beta", 3);
    game->Groups.rename(3, "Two betas");
    game->Groups.setNeed(3, 2);
    // Beta is in group 2 at the start but in group 3 now, so the test would notice if one set of
    // groups were written in place of the other.
    game->GroupsAtStart.put("Beta", 2);
    ASSERT_TRUE(saveGame(path, *game));
    const auto grouped = loadGame(path);
    ASSERT_TRUE(grouped);
    expectSameGame(*grouped, *game);
    EXPECT_EQ(grouped->Groups.group(3).name, "Two betas");
    EXPECT_EQ(grouped->Groups.group(3).need, 2);
    EXPECT_EQ(grouped->GroupsAtStart.groupOf("Beta"), 2);
    // Plain needs, without another condition or a deadline, are still written in form 3; the
    // changes below are what call for form 4.
    EXPECT_EQ(encodeGame(*game).substr(0, 14), "ZORVEL GAME 3\n")
        << "groups of \"at least\" by no turn read as before";

    // A condition, a need of 0 and a deadline come back too, in a form of their own.
    game->Groups.setCondition(3, Condition::AtMost);
    game->Groups.setNeed(3, 0);
    game->Groups.setDeadline(3, 4);
    game->GroupsAtStart.setCondition(2, Condition::Exactly);
    ASSERT_TRUE(saveGame(path, *game));
    EXPECT_EQ(encodeGame(*game).substr(0, 14), "ZORVEL GAME 4\n");
    const auto planned = loadGame(path);
    ASSERT_TRUE(planned);
    expectSameGame(*planned, *game);
    EXPECT_EQ(planned->Groups.planText(3), "at most 0 by turn 4");
    // This group was given neither a need nor a deadline: its need is 1 from the start, and a
    // group without a deadline shows no turn.
    EXPECT_EQ(planned->GroupsAtStart.planText(2), "exactly 1");
    // What no program writes is no game.
    std::string text = encodeGame(*game);
    // The piece of text is from group 3: need 0, the letter for "at most", turn 4, and 9 as the
    // length of "Two betas". One change gives a turn out of range, the other an unknown letter.
    for (const auto& [from, to] :
         {std::pair{" 0 M 4 9 ", " 0 M 11 9 "}, std::pair{" 0 M 4 9 ", " 0 Q 4 9 "}}) {
        std::string damaged = text;
        // If the form ever changes so that the piece is not found, the test stops here, before
        // replace() would throw on the missing position.
        ASSERT_NE(damaged.find(from), std::string::npos) << text;
        damaged.replace(damaged.find(from), std::string(from).size(), to);
        EXPECT_FALSE(decodeGame(damaged)) << to;
    }
}

// The opponent and who went first come back in a form of their own; a game without either is
// written as before, and a game kept by an earlier program knew neither.
TEST(KeptGameFileTest, TheOpponentComesBackWhereOneWasSaid) {
    const auto game = gameInProgress();
    const std::string earlier = encodeGame(*game);
    ASSERT_EQ(earlier.substr(0, 14), "ZORVEL GAME 1\n");
    const auto unsaid = decodeGame(earlier);
    ASSERT_TRUE(unsaid);
    EXPECT_EQ(unsaid->Opponent, "");
    EXPECT_EQ(unsaid->WentFirst, WentFirst::NotSaid);

    // A group is added as well, so that form 5 is shown to carry groups beside the opponent.
    game->Groups.put("Beta", 2);
    // Either value alone is enough for form 5: the cases give both, then only the side, then only
    // a name, which has the greatest length allowed. The first name has a single byte beyond
    // ASCII, which must come back unchanged.
    for (const auto& [opponent, wentFirst] :
         {std::pair{std::string("Swarm \xE9lite"), WentFirst::Opponent},
          std::pair{std::string(), WentFirst::Player},
          std::pair{std::string(MaxOpponentLength, 'x'), WentFirst::NotSaid}}) {
        game->Opponent = opponent;
        game->WentFirst = wentFirst;
        const std::string text = encodeGame(*game);
        EXPECT_EQ(text.substr(0, 14), "ZORVEL GAME 5\n");
        const auto kept = decodeGame(text);
        ASSERT_TRUE(kept) << text;
        expectSameGame(*kept, *game);
    }

    // What no program writes is no game.
    game->Opponent = "Swarm";
    game->WentFirst = WentFirst::Player;
    const std::string text = encodeGame(*game);
    // The lines are the length and the name, then the side as one letter. The assertion ties the
    // damaged copies below to the form that is really written.
    ASSERT_NE(text.find("opponent 5 Swarm\nfirst P\nend\n"), std::string::npos) << text;
    // The given lengths are right in the first three cases: 101, 6 with the carriage return, and 6
    // with the leading blank. So it is the name itself that must be refused there, and not a wrong
    // length.
    const std::pair<const char*, std::string> damaged[] = {
        {"a name longer than a player can give",
         "opponent 101 " + std::string(MaxOpponentLength + 1, 'x') + "\nfirst P\n"},
        {"a name of two lines", "opponent 6 Sw\rarm\nfirst P\n"},
        {"a name with blanks around it", "opponent 6  Swarm\nfirst P\n"},
        {"a length that is not the name's", "opponent 4 Swarm\nfirst P\n"},
        {"no one who went first", "opponent 5 Swarm\n"},
        {"a side no program writes", "opponent 5 Swarm\nfirst X\n"},
        {"a side of two letters", "opponent 5 Swarm\nfirst PO\n"},
    };
    // Everything before the opponent stays good, so a refusal can be laid to the changed tail.
    const std::string head = text.substr(0, text.find("opponent "));
    for (const auto& [what, tail] : damaged)
        EXPECT_EQ(decodeGame(head + tail + "end\n"), nullptr) << what;
}

// A game kept with the one group of marks an earlier program knew comes back with them in the
// first group, which the game started with.
TEST(KeptGameFileTest, MarksOfTheSecondFormAreTheFirstGroup) {
    const auto game = gameInProgress();
    // No call here writes form 2, so it is made by hand: the heading gets its number, and the
    // marks go in before the closing line, each with the length of its name.
    std::string text = encodeGame(*game);
    text.replace(0, 13, "ZORVEL GAME 2");
    text.insert(text.rfind("end\n"), "marked 2\n10 Alpha Base\n4 Beta\n");
    const auto kept = decodeGame(text);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Groups.cardsOf(1), (std::vector<std::string>{"Alpha Base", "Beta"}));
    // The old form had a single set of marks, so it has to serve both as the groups now and as
    // those at the start.
    EXPECT_EQ(kept->GroupsAtStart.cardsOf(1), kept->Groups.cardsOf(1));
}

// A write killed half-way leaves its temporary file; the game file is the old one whole.
TEST(KeptGameFileTest, AKilledWriteLeavesTheOldGame) {
    testing::TempFolder folder;
    const std::string path = folder.path("game");
    const auto game = gameInProgress();
    ASSERT_TRUE(saveGame(path, *game));
    // The half-written text is of an empty game, so that a loader which picked up the temporary
    // file could not pass for one that read the old game.
    const std::string half = encodeGame(DeckTracker());
    folder.write("game.tmp12345", half.substr(0, half.size() / 2));
    const auto kept = loadGame(path);
    ASSERT_TRUE(kept);
    expectSameGame(*kept, *game);
    // The leftover file must not stand in the way of the next save either, which replaces the game
    // with one of no rows.
    ASSERT_TRUE(saveGame(path, DeckTracker()));
    EXPECT_EQ(loadGame(path)->FullDeck.count(), 0);
}

#ifndef _WIN32
// A folder that others may write is not the user's alone: no game is kept there, and none that
// someone else could have put there is believed.
TEST(KeptGameFileTest, AFolderOthersMayWriteKeepsNoGame) {
    testing::TempFolder folder;
    const std::string path = folder.path("open/game");
    // The first save succeeds and creates the folder, so the refusals below come from the
    // permissions changed afterwards, and a whole, good file is there to be refused.
    ASSERT_TRUE(saveGame(path, *gameInProgress()));
    std::filesystem::permissions(folder.path("open"), std::filesystem::perms::all);
    EXPECT_FALSE(loadGame(path));
    EXPECT_FALSE(saveGame(path, *gameInProgress()));
}
#endif

TEST(KeptGameFileTest, DamagedOrForeignFilesAreIgnored) {
    const std::string good = encodeGame(*gameInProgress());
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    // The cases are an empty text, one cut before its closing line, one that goes on after it,
    // noise, form 2 without the marks it promises, settings in another format, and a list that
    // announces 9 rows but has fewer.
    for (const std::string& damaged :
         {std::string(), good.substr(0, good.size() - 5), good + "more\n", noise,
          "ZORVEL GAME 2\n" + good.substr(14), std::string("[ZORVEL]\nYPos=1\n"),
          std::string(good).replace(good.find("full ") + 5, 1, "9")}) {
        EXPECT_EQ(decodeGame(damaged), nullptr) << damaged.substr(0, 40);
    }
    // The undamaged text still decodes, so the refusals above are due to the damage.
    ASSERT_NE(decodeGame(good), nullptr);
}

// Well-formed files that no play of a deck could have left: each is ignored.
TEST(KeptGameFileTest, GamesNoPlayCouldLeaveAreIgnored) {
    const std::string head = "ZORVEL GAME 1\n";
    // A list heading gives the number of rows and the selected row, -1 for none; a row gives
    // copies, length of the name, and name. The sums fit: 3 + 1 = 4 loaded, 2 + 1 = 3 left, and
    // the one Alpha missing from the deck is the drawn one.
    const std::string played = "full 2 -1\n3 5 Alpha\n1 4 Beta\n"
                               "deck 2 -1\n2 5 Alpha\n1 4 Beta\n"
                               "drawn 1 -1\n1 5 Alpha\nend\n";
    ASSERT_NE(decodeGame(head + "total 4\nleft 3\n" + played), nullptr);
    // Sums that agree are not enough. In the last case 3 + 1 = 4 cards are left and 4 were loaded,
    // so both counters fit, but 3 Alpha in the deck and 1 drawn are more than the 3 loaded. Copies
    // therefore have to be compared name by name, across the deck and the drawn cards together.
    const std::pair<const char*, std::string> unplayable[] = {
        {"a name twice in the deck list, and a count of cards left beyond the deck",
         "total 4\nleft 999\nfull 1 -1\n4 3 Foo\ndeck 2 -1\n1 3 Foo\n3 3 Foo\n"
         "drawn 0 -1\nend\n"},
        {"cards left that the lists do not hold", "total 4\nleft 999\n" + played},
        {"a deck total that the loaded deck does not hold", "total 5\nleft 3\n" + played},
        {"a name twice in the loaded deck",
         "total 4\nleft 3\nfull 2 -1\n3 5 Alpha\n1 5 Alpha\ndeck 2 -1\n2 5 Alpha\n"
         "1 4 Beta\ndrawn 1 -1\n1 5 Alpha\nend\n"},
        {"a deck list out of its order",
         "total 4\nleft 3\nfull 2 -1\n3 5 Alpha\n1 4 Beta\ndeck 2 -1\n1 4 Beta\n"
         "2 5 Alpha\ndrawn 1 -1\n1 5 Alpha\nend\n"},
        {"a drawn row of two copies",
         "total 4\nleft 2\nfull 2 -1\n3 5 Alpha\n1 4 Beta\ndeck 1 -1\n1 5 Alpha\n"
         "drawn 2 -1\n1 5 Alpha\n2 4 Beta\nend\n"},
        {"a drawn card that was never loaded",
         "total 4\nleft 3\nfull 2 -1\n3 5 Alpha\n1 4 Beta\ndeck 2 -1\n2 5 Alpha\n"
         "1 4 Beta\ndrawn 1 -1\n1 5 Gamma\nend\n"},
        {"a card in the deck that was never loaded",
         "total 4\nleft 4\nfull 2 -1\n3 5 Alpha\n1 4 Beta\ndeck 3 -1\n2 5 Alpha\n"
         "1 4 Beta\n1 5 Gamma\ndrawn 1 -1\n1 5 Alpha\nend\n"},
        {"more copies than were loaded",
         "total 4\nleft 4\nfull 2 -1\n3 5 Alpha\n1 4 Beta\ndeck 2 -1\n3 5 Alpha\n"
         "1 4 Beta\ndrawn 1 -1\n1 5 Alpha\nend\n"},
    };
    for (const auto& [what, body] : unplayable)
        EXPECT_EQ(decodeGame(head + body), nullptr) << what;

    // The last 4 bytes are the closing line, which is cut off so that marks can follow the lists;
    // each tail brings its own.
    const std::string withMarks =
        "ZORVEL GAME 2\ntotal 4\nleft 3\n" + played.substr(0, played.size() - 4);
    ASSERT_NE(decodeGame(withMarks + "marked 1\n4 Beta\nend\n"), nullptr);
    const std::pair<const char*, std::string> badMarks[] = {
        {"a mark on a card never loaded", "marked 1\n5 Gamma\nend\n"},
        {"a mark twice", "marked 2\n4 Beta\n4 Beta\nend\n"},
        {"no marks under a heading that promises them", "end\n"},
        {"a mark whose length is not its name's", "marked 1\n3 Beta\nend\n"},
    };
    for (const auto& [what, tail] : badMarks)
        EXPECT_EQ(decodeGame(withMarks + tail), nullptr) << what;

    const std::string withGroups =
        "ZORVEL GAME 3\ntotal 4\nleft 3\n" + played.substr(0, played.size() - 4);
    // Builds one section of four groups. The caller gives the line of the first group and the
    // members, the rest are plain. A group line has the number, the need, the length of the name
    // and the name; a member line has the group, the length and the card.
    const auto groups = [](const std::string& first, const std::string& members) {
        return "groups now\n" + first +
               "group 2 1 7 Group 2\ngroup 3 1 7 Group 3\ngroup 4 1 7 Group 4\n" + members;
    };
    const std::string plainStart = groups("group 1 1 7 Group 1\n", "members 0\n");
    // The first 10 characters are the heading "groups now", which is exchanged for the one of the
    // second section.
    const std::string atStart = "groups at start" + plainStart.substr(10);
    // A good game with a renamed group and one member has to decode first, or the refusals below
    // would prove nothing.
    ASSERT_NE(decodeGame(withGroups + groups("group 1 2 4 Plan\n", "members 1\n1 4 Beta\n") +
                         atStart + "end\n"),
              nullptr);
    // Except for the last case, the section for the start is good, so the fault lies in the
    // section before it. Needs go up to 3, group lines run from 1 to 4 in order, and a member must
    // be a loaded card that stands in one group.
    const std::pair<const char*, std::string> badGroups[] = {
        {"a need beyond three", groups("group 1 4 4 Plan\n", "members 0\n") + atStart},
        {"a group out of its place", groups("group 2 1 4 Plan\n", "members 0\n") + atStart},
        {"a group without a name", groups("group 1 1 0 \n", "members 0\n") + atStart},
        {"a card in two groups",
         groups("group 1 1 4 Plan\n", "members 2\n1 4 Beta\n2 4 Beta\n") + atStart},
        {"a card never loaded", groups("group 1 1 4 Plan\n", "members 1\n1 5 Gamma\n") + atStart},
        {"a fifth group", groups("group 1 1 4 Plan\n", "members 1\n5 4 Beta\n") + atStart},
        {"no groups at the game's start", plainStart},
    };
    for (const auto& [what, tail] : badGroups)
        EXPECT_EQ(decodeGame(withGroups + tail + "end\n"), nullptr) << what;
}

TEST(KeptGameFileTest, OversizedAndMissingFilesAreIgnored) {
    testing::TempFolder folder;
    const std::string path = folder.write("game", encodeGame(*gameInProgress()));
    // The file begins with a whole good game and is stretched with zero bytes, without the test
    // holding 65 MB in memory.
    std::filesystem::resize_file(path, 65 * 1024 * 1024);
    EXPECT_EQ(loadGame(path), nullptr);
    EXPECT_EQ(loadGame(folder.path("none")), nullptr);
}

TEST(KeptGameFileTest, AFolderThatTakesNoFileKeepsNoGame) {
    testing::TempFolder folder;
    // A regular file takes the place of the first folder in the path, so the folders below it
    // cannot be created. saveGame has to report that as false, without an exception reaching the
    // caller.
    folder.write("state", "a file where the folder should be");
    EXPECT_FALSE(saveGame(folder.path("state/zorvel/game"), *gameInProgress()));
}

} // namespace
} // namespace zorvel
