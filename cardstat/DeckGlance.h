#pragma once

#include "cardstat/CardStatFile.h"
#include "cardstat/Odds.h"
#include "deck/DeckTracker.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// What the statistics file says of a card at a glance: its type, and its cost where its type
// has one (the sum of its three costs; nothing where one is no whole number).
struct CardKind {
    char type = 0;
    bool found = false;
    std::optional<std::int32_t> cost;
};

// The cards of a deck as loaded, looked up once (at a load or a reset), not at every change.
using CardKinds = std::map<std::string, CardKind>;
// Raises as a look-up does (a missing or damaged file).
CardKinds lookUpKinds(const RowList& fullDeck, CardStatFile& statistics);

// One bar of the glance: a group of the cards left, with the chance (tenths of a percent) to
// draw at least one of them within 1, 2, 3 and 5 turns.
struct GlanceRow {
    static constexpr std::array<int, 4> Turns = {1, 2, 3, 5};
    std::string group;
    std::int32_t cards = 0;
    std::array<std::int64_t, 4> chances{};
};

// One of the player's groups, or all or any of them together: its cards left and need, what this
// game has drawn of it, and the chance to meet the need within 1 to ChartTurns turns (tenths of
// a percent), as far as the deck goes, the cards drawn counted toward it.
struct GroupGlance {
    static constexpr int ChartTurns = 10;
    // 1 to 4; 0 for all or any of the groups together, as `join` says.
    int number = 0;
    PlanJoin join = PlanJoin::All;
    std::string name;
    std::int32_t cards = 0;
    std::int32_t need = 1;
    std::int32_t drawn = 0;
    // A player's group as the odds take it (for all or any of them, nothing).
    GroupPlan plan;
    // The drawn cards meet the need for good, or met it by its deadline (for all groups, each of
    // them; for any, one).
    bool met = false;
    // The deadline has come and the drawn cards missed the plan (for all groups, one of them; for
    // any, each).
    bool missed = false;
    // The chance with no turn more: as the game stands, or, where every group joined has a
    // deadline, by those (which no turn counted changes).
    std::int64_t standing = 0;
    // At turn t, index t - 1; as many turns as there are cards left, ChartTurns at most.
    std::vector<std::int64_t> chances;
    // The chance within `turns` turns; the whole deck drawn beyond the cards left.
    std::int64_t chanceWithin(int turns) const;
};

struct DeckGlance {
    // Asset, Base, Enhancement, Intervention, Program, HQ where one is in the deck (in play from
    // the start, unless put back), then Other (a card the file does not hold or a type it does
    // not name): as many cards as are left.
    std::vector<GlanceRow> types;
    // By cost, cheapest first, then "Unknown cost" (a cost that is no whole number, or a card the
    // file does not hold) and "No cost" (the types that have none): as many cards as the types.
    std::vector<GlanceRow> costs;
    // The average cost of what is left, in tenths; nothing without a card of known cost.
    std::optional<std::int64_t> averageCostTenths;
    // The player's groups with cards, in their order, and all of them together and any of them
    // where there are two or more.
    std::vector<GroupGlance> groups;
    std::optional<GroupGlance> allGroups;
    std::optional<GroupGlance> anyGroup;
};

// A group of the deck as its odds take it: its cards left and drawn, its need, condition and
// deadline, with the turns of the game gone (the cards drawn during play).
GroupPlan groupPlan(const DeckTracker& deck, int number, std::int32_t turnsGone = 0);

// The groups part of the glance alone.
void glanceAtGroups(const DeckTracker& deck, DeckGlance& glance, std::int32_t turnsGone = 0);

// Without kinds (no statistics file, or plain mode) only the groups are given.
DeckGlance glanceAt(const DeckTracker& deck, const CardKinds* kinds, std::int32_t turnsGone = 0);

} // namespace zorvel
