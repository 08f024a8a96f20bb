/*
 * Turns a deck in play into rows of counts and draw chances by card type, by cost and by the
 * player's groups. lookUpKinds reads the statistics file once and yields a map by card name;
 * glanceAt needs only that map and the tracker, so it can run after every draw without touching
 * the file. It tallies the cards left into two maps, makes each tally a row through rowOf, and
 * ends with glanceAtGroups, which needs no kinds. Chances are in tenths of a percent.
 */
#include "cardstat/DeckGlance.h"

#include "base/IntegerText.h"
#include "base/WrappingInt.h"
#include "cardstat/Odds.h"

#include <algorithm>

namespace zorvel {
namespace {

// The order here is the order of the rows, and each type gets one even with no cards left. 'H' is
// absent because its row is added only when the deck holds such a card.
constexpr std::pair<char, const char*> TypeNames[] = {
    {'A', "Asset"}, {'B', "Base"}, {'E', "Enhancement"}, {'I', "Intervention"}, {'P', "Program"}};

bool hasCost(char type) {
    return type == 'A' || type == 'E' || type == 'I' || type == 'P';
}

// One unusable field makes the whole cost unknown, rather than counting as 0 and making the card
// look cheaper.
std::optional<std::int32_t> costOf(const CardStatRecord& record) {
    std::int64_t sum = 0;
    for (const std::string* cost : {&record.Cost1, &record.Cost2, &record.Cost3}) {
        const auto first = cost->find_first_not_of(' ');
        const auto last = cost->find_last_not_of(' ');
        // An empty or all-blank field has no first character to cut from, so this must come before
        // substr.
        if (first == std::string::npos)
            return std::nullopt;
        const auto value =
            parseInteger(cost->substr(first, last - first + 1), IntegerSyntax::DecimalOnly);
        if (!value || *value < 0)
            return std::nullopt;
        sum += *value;
    }
    return static_cast<std::int32_t>(sum);
}

// With 2 cards of 10 left the chances are 200, 378, 533 and 778 for 1, 2, 3 and 5 turns.
GlanceRow rowOf(std::string group, std::int32_t cards, std::int32_t left) {
    GlanceRow row{std::move(group), cards, {}};
    for (std::size_t turn = 0; turn < GlanceRow::Turns.size(); ++turn)
        row.chances[turn] = chanceWithinTurns(cards, left, GlanceRow::Turns[turn]);
    return row;
}

} // namespace

CardKinds lookUpKinds(const RowList& fullDeck, CardStatFile& statistics) {
    CardKinds kinds;
    const CardStatFile::Contents contents = statistics.readContents();
    for (int row = 0; row < fullDeck.count(); ++row) {
        const std::string& name = fullDeck.entry(row).CardName;
        CardKind kind;
        // A hit leaves its record in statistics.CardStat, which the next hit replaces, so type and
        // cost are taken out at once.
        if (statistics.FindCardStat(name, contents)) {
            kind.found = true;
            kind.type = statistics.CardStat.CardType;
            if (hasCost(kind.type))
                kind.cost = costOf(statistics.CardStat);
        }
        kinds[name] = kind;
    }
    return kinds;
}

DeckGlance glanceAt(const DeckTracker& deck, const CardKinds* kinds, std::int32_t turnsGone) {
    DeckGlance glance;
    const std::int32_t left = deck.CardsLeft;
    std::map<char, std::int32_t> byType;
    std::map<std::int32_t, std::int32_t> byCost;
    std::int32_t unknownCost = 0;
    std::int32_t noCost = 0;
    std::int64_t costSum = 0;
    std::int64_t costed = 0;
    for (int row = 0; row < deck.DeckList.count(); ++row) {
        const TDeck& card = deck.DeckList.entry(row);
        if (!kinds)
            break;
        if (card.Count <= 0)
            continue;
        const auto found = kinds->find(card.CardName);
        const CardKind kind = found == kinds->end() ? CardKind{} : found->second;
        // Cards not found are tallied under type 0, which no named row claims, so they end up in
        // "Other".
        byType[kind.found ? kind.type : 0] += card.Count;
        // A card the file does not hold may cost anything; a type without costs (a base) has none.
        if (!kind.found)
            unknownCost += card.Count;
        else if (!hasCost(kind.type))
            noCost += card.Count;
        else if (kind.cost) {
            byCost[*kind.cost] += card.Count;
            // Weighted by copies and summed in 64 bits; cards of unknown or no cost stay out of
            // both sum and divisor.
            costSum += static_cast<std::int64_t>(*kind.cost) * card.Count;
            costed += card.Count;
        } else {
            unknownCost += card.Count;
        }
    }
    if (kinds) {
        // Starts as the total of all types and loses each named row's cards, so the rows add up to
        // the cards tallied.
        std::int32_t other = 0;
        for (const auto& [type, cards] : byType)
            other += cards;
        for (const auto& [type, name] : TypeNames) {
            const std::int32_t cards = byType.count(type) ? byType[type] : 0;
            other -= cards;
            glance.types.push_back(rowOf(name, cards, left));
        }
        // An HQ is in play from the start; one put back into the deck is a card left like any.
        if (const auto hq = byType.find('H'); hq != byType.end()) {
            other -= hq->second;
            glance.types.push_back(rowOf("HQ", hq->second, left));
        }
        glance.types.push_back(rowOf("Other", other, left));
        for (const auto& [cost, cards] : byCost)
            glance.costs.push_back(rowOf("Cost " + std::to_string(cost), cards, left));
        if (unknownCost > 0)
            glance.costs.push_back(rowOf("Unknown cost", unknownCost, left));
        if (noCost > 0)
            glance.costs.push_back(rowOf("No cost", noCost, left));
        // Avoids dividing by zero and leaves the average empty. A sum of 7 over 4 cards gives 140
        // / 4 = 35, then 36 / 2 = 18, shown as 1.8.
        if (costed > 0)
            // Tenths rounded half up: costs are never negative.
            glance.averageCostTenths = (costSum * 20 / costed + 1) / 2;
    }
    glanceAtGroups(deck, glance, turnsGone);
    return glance;
}

// Turns past the end of the chart take its last entry: with 10 entries, 12 turns reads index 9.
std::int64_t GroupGlance::chanceWithin(int turns) const {
    if (chances.empty() || turns < 1)
        return standing;
    return chances[static_cast<std::size_t>(std::min<int>(turns, int(chances.size())) - 1)];
}

// Only the drawn count is wound back after the deadline. With 20 audit entries, 12 turns gone and
// a deadline of 8, the limit passed is 20 - 12 + 8 = 16, which leaves out the 4 later draws.
GroupPlan groupPlan(const DeckTracker& deck, int number, std::int32_t turnsGone) {
    const CardGroups::Group& group = deck.Groups.group(number);
    GroupPlan plan{deck.groupLeft(number), deck.groupDrawn(number),
                   group.condition,        group.need,
                   group.deadline,         turnsGone};
    // Past its deadline a plan is judged on what was drawn by then: the start's cards and the
    // draws of play up to that turn, not the draws after it.
    if (group.deadline > 0 && turnsGone > group.deadline)
        plan.drawn = deck.Groups.drawnIn(deck.AuditList, number,
                                         deck.AuditList.count() - turnsGone + group.deadline);
    return plan;
}

// Appends to glance.groups, so the glance passed in should hold no groups yet.
void glanceAtGroups(const DeckTracker& deck, DeckGlance& glance, std::int32_t turnsGone) {
    const std::int32_t left = deck.CardsLeft;
    const int turns = std::clamp<std::int32_t>(left, 0, GroupGlance::ChartTurns);
    std::vector<GroupPlan> plans;
    const auto glanceOf = [&](int number, std::string name, const std::vector<GroupPlan>& of,
                              PlanJoin join) {
        GroupGlance group;
        group.number = number;
        group.join = join;
        group.name = std::move(name);
        group.need = 0;
        const bool all = join == PlanJoin::All;
        // Neutral starting values: for All, met is narrowed by "and" and missed widened by "or";
        // for Any it is the other way round. An open plan counts as neither.
        group.met = all;
        group.missed = !all;
        for (const GroupPlan& plan : of) {
            group.cards = wrappingAdd(group.cards, plan.left);
            group.need += plan.count;
            group.drawn = wrappingAdd(group.drawn, plan.drawn);
            const PlanOutcome outcome = planOutcome(plan);
            const bool met = outcome == PlanOutcome::Met;
            const bool missed = outcome == PlanOutcome::Missed;
            group.met = all ? group.met && met : group.met || met;
            group.missed = all ? group.missed || missed : group.missed && missed;
        }
        // With 0 turns a plan without a deadline draws nothing more, while one with a deadline
        // still counts the draws up to it.
        group.standing = chanceOfPlans(of, left, 0, join);
        // Groups each by its own deadline give one chance whatever the turn.
        const bool byDeadlines = std::all_of(
            of.begin(), of.end(), [](const GroupPlan& plan) { return plan.deadline > 0; });
        if (byDeadlines)
            group.chances.assign(std::size_t(turns), group.standing);
        else
            for (int turn = 1; turn <= turns; ++turn)
                group.chances.push_back(chanceOfPlans(of, left, turn, join));
        return group;
    };
    for (const int number : deck.Groups.usedNumbers()) {
        plans.push_back(groupPlan(deck, number, turnsGone));
        // Alone, a group's chance is told turn by turn until its deadline has come; its deadline
        // counts where it is joined.
        GroupPlan alone = plans.back();
        // Nonzero means no deadline (-1) or one still ahead. At 0 the deadline stays, so that the
        // plan is judged met or missed.
        if (drawsToDeadline(alone) != 0)
            alone.deadline = 0;
        glance.groups.push_back(
            glanceOf(number, deck.Groups.group(number).name, {alone}, PlanJoin::All));
        // Keeps the plan with its real deadline, which the copy used for the chart may have lost.
        glance.groups.back().plan = plans.back();
    }
    // With a single group the joined figures would add nothing, so both optionals stay empty.
    if (plans.size() < 2)
        return;
    glance.allGroups = glanceOf(0, "All groups", plans, PlanJoin::All);
    glance.anyGroup = glanceOf(0, "Any group", plans, PlanJoin::Any);
}

} // namespace zorvel
