#pragma once

#include "record/DeckVersion.h"
#include "record/GameRecord.h"
#include "record/RecordStatistics.h"

#include <set>
#include <string>
#include <vector>

// The figures by the opponent's deck kind and by who went first, over a record's games
// (GameSummary: its opponent, wentFirst, won, ended and version).

namespace zorvel::record {

// What an opponent's name is grouped by: the name without the blanks around it (spaces, tabs,
// line breaks), the letters the game's code page holds folded to lower case (base/CodePage1252.h
// foldedUtf8: "\u00C9clair" and "\u00E9clair" too), so that "Swarm", "swarm " and " SWARM" are
// one kind; blanks inside it count. The name is UTF-8, as the record keeps it. Empty: not named.
std::string opponentKind(const std::string& opponent);

// Two tallies read side by side: went first and went second, or two versions, or two decks.
struct SideBySide {
    Tally first;
    Tally second;
    // The first rate less the second; 0 where either side has no games.
    double difference() const;
    // Newcombe's interval of the difference: -1 to 1 where either side has no games.
    Interval interval() const { return differenceInterval(first, second); }
    // Fewer than CardEffect::FewGames on either side: the window greys it.
    bool tooFewGames() const;
};

// One row of the Matchups table.
struct MatchupRow {
    // The grouping name (opponentKind); empty for the row of games with no opponent named.
    std::string kind;
    // The name as shown: its most recent spelling (the latest game's, its blanks trimmed).
    std::string opponent;
    Tally tally;
    // Fewer than CardEffect::FewGames games: the window greys it.
    bool tooFewGames() const;
};

struct Matchups {
    // A row for each opponent kind, and one for the games with no opponent named, if any: the
    // most games first, then by kind, the row of games not named after named ones of as many.
    std::vector<MatchupRow> rows;
    // `first` the games the player began (WentFirst::Player), `second` those the opponent began;
    // a game with no side said is in neither.
    SideBySide bySide;
};
Matchups matchups(const std::vector<GameSummary>& games);

// What one has met lately, over all decks.
struct OpponentMix {
    // The games looked at: the newest ones (by their end), at most as many as asked for.
    int games = 0;
    // Of those, the ones with no opponent named: they say nothing of what was met, so they are
    // left out of the shares, and the window says over how many named games the shares are.
    int notNamed = 0;
    struct Share {
        std::string kind;
        // Its most recent spelling.
        std::string opponent;
        int games = 0;
        // Of the named games looked at; the shares sum to 1.
        double share = 0;
    };
    // The largest share first, then by kind.
    std::vector<Share> shares;
};
// The mix of the newest `last` games of `games`.
OpponentMix opponentMix(const std::vector<GameSummary>& games, int last = 50);

// A deck's win rate against a mix of opponents.
//
// The rate is the sum over the mix's kinds of their share times the deck's win rate against
// them. A kind the deck has never met says nothing of how it would do: it is left out and the
// other shares are scaled up to sum to 1, and `covered` says how much of the mix the rate
// speaks for. The interval treats the shares as given (the question is how the deck does
// against this mix) and builds on each matchup's Wilson interval as Newcombe's difference
// does (Zou and Donner's method of variance estimates recovered, for a weighted sum): the
// rate less the root of the sum of (weight times the distance from a rate down to its
// interval's low end) squared, and likewise up. With one kind it is that kind's Wilson
// interval.
struct ExpectedRate {
    // 0 (interval 0 to 1) where the deck has met none of the mix.
    double rate = 0;
    Interval interval;
    // The share of the mix the deck has met, 0 to 1.
    double covered = 0;
    // The deck's games against the kinds it has met of the mix, and the fewest against one.
    int games = 0;
    int fewest = 0;
    // A matchup weighed in it stands on fewer than CardEffect::FewGames games (or none is): the
    // window greys it, as it greys that matchup's own row. A rate of many games in all is no
    // surer than the least sure of the rates it weighs.
    bool tooFewGames() const;
};
ExpectedRate expectedRate(const Matchups& deck, const OpponentMix& mix);

// Two versions or two decks side by side: in all, against each opponent kind, and their lists.
struct Comparison {
    SideBySide overall;
    // What the second list has more of, and less of, than the first (changesBetween: "2 Ember
    // Drake"); nothing where either list is not known.
    std::vector<std::string> added;
    std::vector<std::string> removed;
    struct Against {
        std::string kind;
        // Its most recent spelling, over both sides' games.
        std::string opponent;
        SideBySide tallies;
    };
    // Every kind either side has met, and the games with no opponent named (kind empty), in the
    // order of the Matchups table over both sides' games.
    std::vector<Against> byOpponent;
};
// Each side's games and its list's text (deckListText; empty: not known).
struct ComparedSide {
    const std::vector<GameSummary>& games;
    const std::string& listText;
};
Comparison compare(const ComparedSide& first, const ComparedSide& second);

// Which of a deck's versions count in its figures, as the player chose and keeps with the deck.
struct VersionsCounted {
    enum class Which {
        AllVersions,
        // The games since the deck last changed: from the first game of the newest game's version
        // in its latest unbroken run of games (a version played again after another begins anew).
        SinceLastChange,
        Chosen,
    };
    Which which = Which::AllVersions;
    // The versions that count when `Chosen`.
    std::set<std::string> chosen;
};
// A deck's games that count, in their order.
std::vector<GameSummary> gamesCounted(const std::vector<GameSummary>& games,
                                      const VersionsCounted& counted);

} // namespace zorvel::record
