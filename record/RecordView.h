#pragma once

#include "record/GameRecord.h"
#include "record/Matchups.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvel::record {

// What the Games window shows of the record, read at one moment: the decks of a period, and of
// the chosen deck its versions, groups and games, and what its cards and groups do for it or
// for its chosen version; the matchups of it and of every deck, and what one meets. Read on the
// record's background connection, shown whole.
struct RecordView {
    Since since;
    std::vector<DeckSummary> decks;
    // The deck asked for where the period still has it, else the first one; none without decks.
    std::optional<std::string> deck;
    // The deck's versions, in the order first played.
    std::vector<VersionSummary> versions;
    // The groups the deck keeps, which name its groups' rows.
    std::vector<CardGroup> groups;
    // The deck's games of every version, newest first.
    std::vector<GameSummary> deckGames;
    // The version asked for where it has games in the period; none: every version.
    std::optional<std::string> version;
    // The chosen version's games (or the deck's), newest first, and what they tell.
    std::vector<GameSummary> games;
    std::vector<CardEffect> cards;
    std::vector<GroupEffect> groupEffects;
    // By the opponent met and who went first: the chosen version's games (or the deck's), and
    // every deck's games in the period.
    Matchups matchups;
    Matchups everyDeckMatchups;
    // What the newest MixGames games of every deck in the period met, and how the chosen
    // version (or deck) would fare against it.
    OpponentMix mix;
    ExpectedRate expected;
};

// The games whose opponents make the mix of what one meets.
constexpr int MixGames = 50;

RecordView readView(GameRecord& record, Since since, const std::optional<std::string>& deck,
                    const std::optional<std::string>& version);

} // namespace zorvel::record
