/*
 * Turns the deck and the turns gone into odds text, either for one card row or for the current
 * group. A group's plan comes from groupPlan, while a row fills in a plan in place, so both share
 * the copies-needed wording. Nothing is kept between calls.
 */
#include "game/OddsLines.h"

#include "cardstat/DeckGlance.h"
#include "cardstat/Odds.h"

namespace zorvel {

std::string rowOddsText(const DeckTracker& deck, int deckRow, std::int32_t turnsGone) {
    const std::int32_t copies = deck.DeckList.entry(deckRow).Count;
    // Without odds the text stays empty, so no copies line stands alone; otherwise the card counts
    // as a plan of at least 1, none drawn, no deadline.
    const std::string odds = oddsOverTheNextTurns(copies, deck.CardsLeft);
    return odds.empty() ? odds
                        : odds + "\n" +
                              copiesNeededText({copies, 0, Condition::AtLeast, 1, 0, turnsGone},
                                               deck.CardsLeft);
}

GroupLine currentGroupLine(const DeckTracker& deck, std::int32_t turnsGone) {
    const CardGroups::Group& group = deck.Groups.group(deck.CurrentGroup);
    GroupPlan plan = groupPlan(deck, deck.CurrentGroup, turnsGone);
    // Taken before the deadline may be cleared below, so it judges the plan as the player set it.
    const PlanOutcome outcome = planOutcome(plan);
    // Next turn, whatever the deadline, until it has come.
    if (drawsToDeadline(plan) != 0)
        plan.deadline = 0;
    const std::int64_t chance = chanceOfPlans({plan}, deck.CardsLeft, 1);
    // A plain plan, say need 2 with 5 left and 1 drawn, reads ": 5 left, needs 2, 1 drawn" while
    // undecided, and then the chance.
    const bool needOnly = group.condition == Condition::AtLeast && group.deadline == 0;
    std::string figures = ": " + std::to_string(plan.left) + " left";
    // "at least 1" goes without saying.
    if (needOnly && group.need != 1)
        figures += ", needs " + std::to_string(group.need);
    if (outcome == PlanOutcome::Met)
        figures += ", met";
    else if (outcome == PlanOutcome::Missed)
        figures += ", missed";
    else if (plan.drawn > 0)
        figures += ", " + std::to_string(plan.drawn) + " drawn";
    figures += ". Next turn: " + tenthsText(chance) + "%";
    if (needOnly)
        return GroupLine{group.name, figures, group.name + figures};
    // Another plan follows the name in a few characters, in sight with the figure as the name
    // gives way.
    return GroupLine{group.name,
                     " " + planMark(group.condition, group.need, group.deadline) + figures,
                     group.name + figures + " (" + deck.Groups.planText(deck.CurrentGroup) + ")"};
}

std::string currentGroupOddsText(const DeckTracker& deck, std::int32_t turnsGone) {
    const GroupPlan plan = groupPlan(deck, deck.CurrentGroup, turnsGone);
    const std::string copies = copiesNeededText(plan, deck.CardsLeft);
    return deck.Groups.group(deck.CurrentGroup).name + ": " +
           oddsOverTheNextTurns(plan, deck.CardsLeft) + (copies.empty() ? "" : "\n" + copies);
}

} // namespace zorvel
