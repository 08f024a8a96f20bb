#include "game/OpponentKinds.h"

#include "base/RandomId.h"
#include "record/DeckVersion.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zorvel {
namespace {

record::PlayedGame gameAgainst(const std::string& deck, const std::string& opponent,
                               std::int64_t ended) {
    record::PlayedGame game;
    game.deckName = deck;
    game.listText = "3 Ember Drake\n2 Null Field\n";
    game.version = record::deckVersion(game.listText);
    game.started = ended - 600;
    game.ended = ended;
    game.id = randomId();
    game.opponent = opponent;
    return game;
}

// Over every deck, the latest first, each kind once in its latest spelling without blanks around
// it; none where no kind was named, and none the game's code page cannot hold.
TEST(OpponentKindsTest, TheKindsNamedLatestFirstEachOnce) {
    testing::TempFolder folder;
    record::GameRecord record(folder.path("games.sqlite3"));
    EXPECT_TRUE(opponentKinds({}, record).empty());
    record.addGames({gameAgainst("Ember", "Swarm", 1000), gameAgainst("Tide", "Ravens", 2000),
                     gameAgainst("Ember", "ravens", 3000), gameAgainst("Ember", "", 4000),
                     gameAgainst("Tide", "Snow \xE2\x98\x83", 5000),
                     gameAgainst("Tide", "\xC3\x89lite", 6000),
                     gameAgainst("Ember", " Swarm", 7000)});
    EXPECT_EQ(opponentKinds({}, record), (std::vector<std::string>{"Swarm", "\xC9lite", "ravens"}));
    // Results the record does not hold yet (its background work held it) were played later
    // than any it holds.
    EXPECT_EQ(opponentKinds({"Tide Lords", "SWARM"}, record),
              (std::vector<std::string>{"Tide Lords", "SWARM", "\xC9lite", "ravens"}));
}

} // namespace
} // namespace zorvel
