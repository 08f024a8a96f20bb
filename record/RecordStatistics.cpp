/*
 * Turns counts of games and wins into rates, confidence intervals and a ranking of cards.
 * cardEffects puts each game into a card's drawn or not-drawn tally and orders the cards by the
 * difference of the two rates. telling then asks whether the interval around that difference
 * leaves out zero, an interval built from the Wilson intervals of both tallies. No state is kept
 * between calls.
 */
#include "record/RecordStatistics.h"

#include <algorithm>
#include <cmath>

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

} // namespace zorvel::record
