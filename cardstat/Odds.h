#pragma once

#include "deck/CardGroups.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvel {

// The chance in percent of drawing one of `copies` next turn with `cardsLeft` cards left:
// copies / cardsLeft * 100, the quotient and the product each rounded to a 64-bit significand
// (as an x87 extended-precision unit does), then rounded half to even. 0 when cardsLeft < 1.
// Computed exactly with integers so that every platform gives the same figures.
std::int64_t nextTurnChance(std::int32_t copies, std::int32_t cardsLeft);

// The chance, in tenths of a percent rounded half to even, of drawing at least one of `copies`
// within `turns` turns, one card a turn, with `cardsLeft` cards left: 1 - C(N - c, t) / C(N, t),
// and all of it once t >= N - c + 1. Exact for every count up to 2^31 - 1 and any number of turns.
std::int64_t chanceWithinTurns(std::int32_t copies, std::int32_t cardsLeft, int turns);

// A group of the cards left and how many of them the player needs.
struct GroupNeed {
    std::int32_t left = 0; // cards of the group still in the deck
    std::int32_t need = 1; // at least this many of them
};

// The chance, in tenths of a percent rounded half to even, that within `turns` turns (one card a
// turn, without replacement; the whole deck once the turns pass the cards left) every group draws
// at least its need. The groups are disjoint. A group that needs fewer than one card is met by any
// draw, so with nothing to meet the chance is 1000 whatever the deck. Otherwise it is 0 when
// turns < 1 or cardsLeft < 1, when a group has fewer cards left than its need, and when the needs
// add up to more than the cards drawn; groups holding more cards than the deck are taken to fill
// every draw, and meet their needs. Exact for every count up to 2^31 - 1 and any number of turns;
// the work grows with 2 to the number of groups, with their needs and with the turns, never with
// the cards left.
std::int64_t chanceToMeetWithinTurns(const std::vector<GroupNeed>& groups, std::int32_t cardsLeft,
                                     int turns);

// A group of the player's plan as the game stands: its cards left, its cards this game has drawn
// (the start-of-game cards among them), its condition over the two together, the turn of the
// game by which the condition is to hold (0: by the turns asked), and the turns of the game gone
// (the cards drawn during play, after the start-of-game cards).
struct GroupPlan {
    std::int32_t left = 0;
    std::int32_t drawn = 0;
    Condition condition = Condition::AtLeast;
    std::int32_t count = 1;
    int deadline = 0;
    std::int32_t turnsGone = 0;
};

// The draws left before the group's deadline: 0 once it has come; -1 without a deadline.
std::int64_t drawsToDeadline(const GroupPlan& group);

// Whether the cards drawn already meet the condition for good: at least as many as it asks.
bool planMet(const GroupPlan& group);

// How a plan stands: still open, met (for good, or judged at its deadline) or missed at its
// deadline.
enum class PlanOutcome { Open, Met, Missed };
PlanOutcome planOutcome(const GroupPlan& group);

// Every group's condition at once, or one of them at least.
enum class PlanJoin { All, Any };

// The chance, in tenths of a percent rounded half to even, that by `turns` turns (one card a
// turn, without replacement; the whole deck once the turns pass the cards left) every group, or
// any one of them, meets its condition, each by its own deadline where it has one. The groups
// are disjoint. A condition the drawn cards meet for good holds whatever the draws; with no group
// at all, All is 1000 and Any 0. Groups holding more cards than the deck (totals that wrapped
// around) are taken to fill every draw, and meet what the draws allow. Exact for every count up
// to 2^31 - 1: the draws up to each deadline nest, so the chance is a sum over what the earlier
// draws held of each group, within its condition; the work grows with the groups, their
// conditions and the turns, never with the cards left.
std::int64_t chanceOfPlans(const std::vector<GroupPlan>& groups, std::int32_t cardsLeft, int turns,
                           PlanJoin join = PlanJoin::All);

// How many copies a plan needs, for the deck builder and the player alike: "With 4 copies by
// turn 3: 27.9% \xB7 +1 copy: 34.1% (+6.2) \xB7 -1 copy: 20.0% (-7.9) \xB7 90% with 7
// copies", each other copy in the place of a card outside the group, so that the deck keeps its
// size; by the group's deadline where it has one, else within three turns; for "at most" (and
// "exactly 0") the most copies that keep 90%, "90% with at most 2 copies"; "90%: not within the
// deck" where no count of copies reaches it; no difference is "(\xB10.0)". Empty when the deck
// is empty or the plan is met or missed.
std::string copiesNeededText(const GroupPlan& group, std::int32_t cardsLeft);

// The expected turn of the need-th copy, need * (N + 1) / (c + 1), in tenths rounded half to
// even; -1 with fewer copies than the need, a need below 1 or no card left.
std::int64_t expectedTurnsTenths(std::int32_t copies, std::int32_t cardsLeft,
                                 std::int32_t need = 1);

// A figure in tenths as its whole part and one decimal: 305 is "30.5".
std::string tenthsText(std::int64_t tenths);

// "Next turn 22.2% · 2 turns 40.5% · 3 turns 54.9% · 5 turns 76.0% · expected in 4.5 turns", in
// Windows-1252: the chance of drawing at least `need` of `copies` within each count of turns and
// the expected turn of the need-th copy; empty when the deck is empty.
std::string oddsOverTheNextTurns(std::int32_t copies, std::int32_t cardsLeft,
                                 std::int32_t need = 1);
// The same for a group's plan, its drawn cards counted, turn by turn whatever its deadline: "Met"
// first where they meet it for good, and the expected turn where its condition is "at least"
// and not yet met; "Met" or "Missed" alone once its deadline has come.
std::string oddsOverTheNextTurns(const GroupPlan& group, std::int32_t cardsLeft);

} // namespace zorvel
