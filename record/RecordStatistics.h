#pragma once

#include "deck/CardGroups.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvel::record {

struct CardGroup;
struct GameSummary;
struct VersionSummary;

// Where a win rate lies with 95 % confidence, by Wilson's score interval: sound for few games
// and for rates near 0 or 1, where the plain interval is not.
struct Interval {
    double low = 0;
    double high = 1;
};
Interval wilsonInterval(int won, int games);

// Games and wins.
struct Tally {
    int games = 0;
    int won = 0;
    int lost() const { return games - won; }
    // 0 without games.
    double rate() const;
    Interval interval() const { return wilsonInterval(won, games); }
};

// Where the difference of two win rates (first less second) lies with 95 % confidence, by
// Newcombe's hybrid score interval built from the two Wilson intervals; -1 to 1 where either
// side has no games.
Interval differenceInterval(const Tally& first, const Tally& second);

// One recorded game as the card figures need it: its result, the cards drawn in it and the
// cards its version of the deck held (nothing: every card).
struct GameDraws {
    bool won = false;
    std::set<std::string> drawn;
    std::shared_ptr<const std::set<std::string>> held;
};

// What a card does for a deck: of the games whose version held it, those in which it was drawn
// and those in which it was not.
struct CardEffect {
    // Below this many games on either side, its figures mean little.
    static constexpr int FewGames = 5;

    std::string card;
    Tally drawn;
    Tally notDrawn;
    // Whether there are games both with and without it.
    bool comparable() const { return drawn.games > 0 && notDrawn.games > 0; }
    // The rate when drawn less the rate when not drawn; 0 where it is not comparable.
    double difference() const { return comparable() ? drawn.rate() - notDrawn.rate() : 0; }
    Interval differenceInterval() const { return record::differenceInterval(drawn, notDrawn); }
    bool tooFewGames() const { return drawn.games < FewGames || notDrawn.games < FewGames; }
    // Whether the difference says anything: enough games on both sides, and an interval that
    // does not hold zero.
    bool telling() const;
};

// What one of a deck's groups of cards does for it, read as a card's effect is: `drawn` holds
// the games in which its need was met (that many copies of its cards drawn, or at most or exactly
// that many, as its condition says), `notDrawn` those in
// which it was not, over the games that had the group at their start; `card` is its name.
struct GroupEffect : CardEffect {
    int number = 1;
    // A group of one number with other cards, another condition or another deadline is a plan of
    // its own: its own effect, its own name. The record knows no turns: a deadline's need is judged
    // over the whole game.
    Condition condition = Condition::AtLeast;
    int deadline = 0;
    // Its cards, as its latest game had them.
    std::vector<std::string> cards;
    // The fewest and the most its games needed: a need changed between games is said as such.
    std::int32_t leastNeed = 1;
    std::int32_t mostNeed = 1;
};

// At each game, oldest first, the win rate over it and the games before it: `span` games at most.
std::vector<double> runningWinRates(const std::vector<bool>& won, int span);

// The effect of each of `cards` over `games`, the largest difference first (by name where
// equal), the cards that cannot be compared last.
std::vector<CardEffect> cardEffects(const std::vector<GameDraws>& games,
                                    const std::set<std::string>& cards);

// What each card of a deck (or of one of its versions) does for it, from its versions and the
// games of the deck (or version) as the record gave them.
std::vector<CardEffect> cardsOfDeck(const std::vector<VersionSummary>& versions,
                                    const std::vector<GameSummary>& games,
                                    const std::optional<std::string>& version);

// What each group does for a deck, from the groups the deck keeps and its games (or one
// version's) as the record gave them: a row for each number that a game stored at its start,
// counted over those games alone, by number. The group is named as the deck keeps it, or else
// as its latest game stored it.
std::vector<GroupEffect> groupsOfDeck(const std::vector<CardGroup>& kept,
                                      const std::vector<GameSummary>& games);

} // namespace zorvel::record
