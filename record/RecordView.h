#pragma once

#include "record/GameRecord.h"
#include "record/Matchups.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvel::record {

// Two of the deck's versions, or two decks, that the player chose together to read side by
// side: the deck the window follows first; of two versions, readView puts the later one first,
// so that their difference reads as what the change did.
struct ComparisonAsked {
    enum class Of { Versions, Decks };
    Of of = Of::Versions;
    std::string first;
    std::string second;
};

// What was compared, by version digest or deck name as asked, and what the comparison tells.
struct ComparisonShown {
    ComparisonAsked asked;
    // Whether both lists are known: a version from a CSV export has none, and then nothing can
    // be said of the cards added or removed.
    bool listsKnown = false;
    Comparison figures;
};

// What the Games window shows of the record, read at one moment: the decks of a period, and of
// the chosen deck its versions, groups and games, and what its cards and groups do for it or
// for its chosen version; the matchups of it and of every deck, and what one meets. Read on the
// record's background connection, shown whole.
struct RecordView {
    Since since;
    // Each deck's figures over its versions that count, and which those are, deck by deck.
    std::vector<DeckSummary> decks;
    std::vector<VersionsCounted> countedOfDecks;
    // The deck asked for where the period still has it, else the first one; none without decks.
    std::optional<std::string> deck;
    // The deck's versions, in the order first played.
    std::vector<VersionSummary> versions;
    // Which of them count in the deck's figures, as the player keeps it with the deck; and, when
    // the count is since the last change, the version since whose first game it counts, whatever
    // the period (empty: the deck has no games).
    VersionsCounted counted;
    std::string lastChange;
    // The games that count, in the period: their games and wins.
    Tally countedTally;
    // The groups the deck keeps, which name its groups' rows.
    std::vector<CardGroup> groups;
    // The deck's games in the period of the versions that count, newest first.
    std::vector<GameSummary> deckGames;
    // The version asked for where it has games in the period; none: the versions that count.
    std::optional<std::string> version;
    // The chosen version's games (or the counted ones), newest first, and what they tell.
    std::vector<GameSummary> games;
    std::vector<CardEffect> cards;
    std::vector<GroupEffect> groupEffects;
    // By the opponent met and who went first: the chosen version's games (or the deck's counted
    // ones), and every deck's games in the period.
    Matchups matchups;
    Matchups everyDeckMatchups;
    // What the newest MixGames games of every deck in the period met, and how the chosen
    // version (or deck) would fare against it.
    OpponentMix mix;
    ExpectedRate expected;
    // The two versions of the deck or the two decks compared, each side over its games in the
    // period (a deck's: its versions that count); none where nothing was asked or either side
    // is not in the period.
    std::optional<ComparisonShown> comparison;
};

// The games whose opponents make the mix of what one meets.
constexpr int MixGames = 50;

RecordView readView(GameRecord& record, Since since, const std::optional<std::string>& deck,
                    const std::optional<std::string>& version,
                    const std::optional<ComparisonAsked>& compared = std::nullopt);

} // namespace zorvel::record
