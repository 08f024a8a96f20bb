#include "record/RecordStatistics.h"

#include "record/DeckVersion.h"
#include "record/GameRecord.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace zorvel::record {
namespace {

// The normal distribution's 97.5th percentile: a two-sided 95 % interval.
constexpr double Z = 1.959963984540054;

} // namespace

// No games give the default interval, 0 to 1. For 5 wins in 10 games the centre is 0.5 and half is
// about 0.263, so the result is about 0.237 to 0.763.
Interval wilsonInterval(int won, int games) {
    if (games <= 0)
        return {};
    const double n = games;
    const double p = won / n;
    const double z2 = Z * Z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Interval differenceInterval(const Tally& first, const Tally& second) {
    if (first.games <= 0 || second.games <= 0)
        return {-1, 1};
    const double p1 = first.rate();
    const double p2 = second.rate();
    const Interval one = first.interval();
    const Interval two = second.interval();
    const double difference = p1 - p2;
    // The low end combines how far the first rate may lie below its estimate with how far the
    // second may lie above; the high end is the reverse.
    return {difference - std::hypot(p1 - one.low, two.high - p2),
            difference + std::hypot(one.high - p1, p2 - two.low)};
}

bool CardEffect::telling() const {
    if (!comparable() || tooFewGames())
        return false;
    const Interval range = differenceInterval();
    return range.low > 0 || range.high < 0;
}

double Tally::rate() const {
    return games > 0 ? static_cast<double>(won) / games : 0.0;
}

std::vector<CardEffect> cardEffects(const std::vector<GameDraws>& games,
                                    const std::set<std::string>& cards) {
    std::vector<CardEffect> effects;
    effects.reserve(cards.size());
    for (const std::string& card : cards) {
        CardEffect effect{card, {}, {}};
        for (const GameDraws& game : games) {
            // A game whose version lacked the card counts on neither side; otherwise it would pass
            // for one in which the card was not drawn.
            if (game.held && game.held->count(card) == 0)
                continue;
            Tally& tally = game.drawn.count(card) != 0 ? effect.drawn : effect.notDrawn;
            ++tally.games;
            tally.won += game.won ? 1 : 0;
        }
        effects.push_back(std::move(effect));
    }
    // A card drawn in every game, or in none, has nothing to be compared with: it goes last.
    std::stable_sort(effects.begin(), effects.end(), [](const CardEffect& a, const CardEffect& b) {
        // Without this test, cards that cannot be compared, whose difference is 0, would land
        // between the helpful and the harmful ones.
        if (a.comparable() != b.comparable())
            return a.comparable();
        return a.difference() > b.difference();
    });
    return effects;
}

// Keeps a sliding count of wins, so `span` must be at least 1. Won, lost, won, won with a span of
// 2 gives 1, 0.5, 0.5, 1.
std::vector<double> runningWinRates(const std::vector<bool>& won, int span) {
    std::vector<double> rates;
    int inSpan = 0;
    for (std::size_t game = 0; game < won.size(); ++game) {
        inSpan += won[game] ? 1 : 0;
        if (game >= static_cast<std::size_t>(span))
            inSpan -= won[game - span] ? 1 : 0;
        const std::size_t games = std::min(game + 1, static_cast<std::size_t>(span));
        rates.push_back(static_cast<double>(inSpan) / static_cast<double>(games));
    }
    return rates;
}

std::vector<CardEffect> cardsOfDeck(const std::vector<VersionSummary>& versions,
                                    const std::vector<GameSummary>& games,
                                    const std::optional<std::string>& version) {
    // A game speaks of a card only where its version held the card: a version without it
    // says nothing of what the card does.
    std::map<std::string, std::shared_ptr<const std::set<std::string>>> held;
    std::set<std::string> cards;
    for (const VersionSummary& summary : versions) {
        // A version whose list is not known may have held any card: its games speak of each.
        if (summary.listText.empty())
            continue;
        auto versionCards = std::make_shared<std::set<std::string>>();
        for (const auto& [card, copies] : cardsOf(summary.listText))
            if (copies > 0)
                versionCards->insert(card);
        if (!version || summary.version == *version)
            cards.insert(versionCards->begin(), versionCards->end());
        held[summary.version] = std::move(versionCards);
    }
    std::vector<GameDraws> draws;
    draws.reserve(games.size());
    for (const GameSummary& game : games) {
        const auto found = held.find(game.version);
        draws.push_back({game.won,
                         {game.drawn.begin(), game.drawn.end()},
                         found != held.end() ? found->second : nullptr});
        cards.insert(game.drawn.begin(), game.drawn.end());
    }
    return cardEffects(draws, cards);
}

std::vector<GroupEffect> groupsOfDeck(const std::vector<CardGroup>& kept,
                                      const std::vector<GameSummary>& games) {
    // A group's plan: its number, its cards, its condition and its deadline. A plan changed
    // between games is a group of its own; a need changed is said as its range.
    using Plan = std::tuple<int, std::set<std::string>, int, int>;
    const auto planOf = [](const CardGroup& group) {
        return Plan{group.number, std::set<std::string>(group.cards.begin(), group.cards.end()),
                    int(group.condition), group.deadline};
    };
    std::map<Plan, GroupEffect> effects;
    // When the game that named each plan ended, and the first game that had it.
    std::map<Plan, std::int64_t> namedAt;
    std::map<Plan, std::int64_t> firstAt;
    for (const GameSummary& game : games)
        for (const CardGroup& group : game.groups) {
            const Plan plan = planOf(group);
            const std::set<std::string>& members = std::get<1>(plan);
            // A copy drawn is one entry of the drawn list; a card put back left it.
            const auto drawn =
                std::count_if(game.drawn.begin(), game.drawn.end(),
                              [&members](const std::string& card) { return members.count(card); });
            const auto [at, first] = effects.try_emplace(plan);
            GroupEffect& effect = at->second;
            if (first || game.ended > namedAt[plan]) {
                effect.card = group.name;
                effect.number = group.number;
                effect.condition = group.condition;
                effect.deadline = group.deadline;
                effect.cards = group.cards;
                namedAt[plan] = game.ended;
            }
            firstAt[plan] = first ? game.ended : std::min(firstAt[plan], game.ended);
            effect.leastNeed = first ? group.need : std::min(effect.leastNeed, group.need);
            effect.mostNeed = first ? group.need : std::max(effect.mostNeed, group.need);
            const bool met = group.condition == Condition::AtMost    ? drawn <= group.need
                             : group.condition == Condition::Exactly ? drawn == group.need
                                                                     : drawn >= group.need;
            Tally& tally = met ? effect.drawn : effect.notDrawn;
            ++tally.games;
            tally.won += game.won ? 1 : 0;
        }
    // The deck's own name for a group stands for the plan it has now, or where no game had that
    // plan yet, for the latest plan of its number.
    for (const CardGroup& group : kept) {
        auto named = effects.find(planOf(group));
        if (named == effects.end())
            for (auto each = effects.begin(); each != effects.end(); ++each)
                if (std::get<0>(each->first) == group.number &&
                    (named == effects.end() || namedAt[each->first] > namedAt[named->first]))
                    named = each;
        if (named != effects.end())
            named->second.card = group.name;
    }
    std::vector<std::pair<std::pair<int, std::int64_t>, GroupEffect>> ordered;
    for (auto& [plan, effect] : effects)
        ordered.push_back({{std::get<0>(plan), firstAt[plan]}, std::move(effect)});
    // By number, each number's plans in the order the games first had them.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GroupEffect> byNumber;
    for (auto& [order, effect] : ordered)
        byNumber.push_back(std::move(effect));
    return byNumber;
}

} // namespace zorvel::record
