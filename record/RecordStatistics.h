#pragma once

#include <set>
#include <string>
#include <vector>

namespace zorvel::record {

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

// One recorded game as the card figures need it: its result and the cards drawn in it.
struct GameDraws {
    bool won = false;
    std::set<std::string> drawn;
};

// What a card does for a deck: the games in which it was drawn and those in which it was not.
struct CardEffect {
    // Below this many games with the card drawn, its figures mean little.
    static constexpr int FewGames = 5;

    std::string card;
    Tally drawn;
    Tally notDrawn;
    // Whether there are games both with and without it.
    bool comparable() const { return drawn.games > 0 && notDrawn.games > 0; }
    // The rate when drawn less the rate when not drawn; 0 where it is not comparable.
    double difference() const { return comparable() ? drawn.rate() - notDrawn.rate() : 0; }
    bool tooFewGames() const { return drawn.games < FewGames; }
};

// At each game, oldest first, the win rate over it and the games before it: `span` games at most.
std::vector<double> runningWinRates(const std::vector<bool>& won, int span);

// The effect of each of `cards` over `games`, the largest difference first (by name where
// equal), the cards that cannot be compared last.
std::vector<CardEffect> cardEffects(const std::vector<GameDraws>& games,
                                    const std::set<std::string>& cards);

} // namespace zorvel::record
