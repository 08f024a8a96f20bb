/*
 * Turns lists of game summaries into win tallies by opponent kind and by who went first, and reads
 * those tallies against a mix of opponents or side by side. The table, the mix and the comparison
 * rest on the same grouping step, so they agree on what one kind is, how it is spelled and how
 * rows are ordered. The expected rate takes the finished table and mix and joins them by kind.
 * Choosing which games count works on the games alone and can come before any of these. Nothing is
 * kept between calls: results depend on the arguments only.
 */
#include "record/Matchups.h"

#include "base/CodePage1252.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace zorvel::record {
namespace {

// Compares with fixed ASCII characters, not by locale, so no byte of a multi-byte UTF-8 letter is
// ever taken for a blank and cut off.
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A text of blanks alone gives an empty one: the first loop runs to the end and the second has
// nothing left to do.
std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isBlank(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

void count(Tally& tally, bool won) {
    ++tally.games;
    tally.won += won ? 1 : 0;
}

// The games grouped by opponent kind, each group under its latest spelling, in the table's order.
struct Grouped {
    // One row for each distinct kind; the numbers in rowOf are positions in this vector.
    std::vector<MatchupRow> rows;
    // The row of each game.
    std::vector<std::size_t> rowOf;
};

// Builds the rows in order of first appearance, then sorts them and renumbers rowOf to match. The
// pointers are read only during the call.
Grouped grouped(const std::vector<const GameSummary*>& games) {
    Grouped result;
    result.rowOf.reserve(games.size());
    std::unordered_map<std::string, std::size_t> rowOfKind;
    // Runs parallel to the rows: the end of the game whose spelling each row shows.
    std::vector<std::int64_t> spelledAt;
    for (const GameSummary* played : games) {
        const GameSummary& game = *played;
        std::string kind = opponentKind(game.opponent);
        auto [place, isNew] = rowOfKind.try_emplace(kind, result.rows.size());
        if (isNew) {
            result.rows.push_back({std::move(kind), {}, {}});
            spelledAt.push_back(game.ended);
        }
        MatchupRow& row = result.rows[place->second];
        // Of games that ended together the later given sets the spelling, hence >= and not >; this
        // is the tie rule byEnd follows too.
        if (isNew || game.ended >= spelledAt[place->second]) {
            row.opponent = trimmed(game.opponent);
            spelledAt[place->second] = game.ended;
        }
        count(row.tally, game.won);
        result.rowOf.push_back(place->second);
    }
    // Positions are sorted instead of the rows themselves, because rowOf still refers to the old
    // positions and needs the mapping from old to new.
    std::vector<std::size_t> order(result.rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&rows = result.rows](std::size_t a, std::size_t b) {
        const MatchupRow& one = rows[a];
        const MatchupRow& other = rows[b];
        if (one.tally.games != other.tally.games)
            return one.tally.games > other.tally.games;
        if (one.kind.empty() != other.kind.empty())
            return other.kind.empty();
        // Kinds are unique among the rows, so this last test leaves no ties and the order does not
        // depend on the sort being stable.
        return one.kind < other.kind;
    });
    // Indexed by old position, giving the new one. If order is 2, 0, 1, old row 2 is now at 0, and
    // a game whose rowOf was 2 gets 0.
    std::vector<std::size_t> placeOf(order.size());
    std::vector<MatchupRow> sorted;
    sorted.reserve(order.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        placeOf[order[place]] = place;
        sorted.push_back(std::move(result.rows[order[place]]));
    }
    result.rows = std::move(sorted);
    for (std::size_t& row : result.rowOf)
        row = placeOf[row];
    return result;
}

// The indices of `games`, oldest first; of games that ended together, the later given is the
// newer.
std::vector<std::size_t> byEnd(const std::vector<GameSummary>& games) {
    std::vector<std::size_t> order(games.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&games](std::size_t a, std::size_t b) {
        return games[a].ended < games[b].ended;
    });
    return order;
}

// The pointers lead into the caller's vector, which must outlive them and not be resized
// meanwhile.
std::vector<const GameSummary*> pointersTo(const std::vector<GameSummary>& games) {
    std::vector<const GameSummary*> pointers;
    pointers.reserve(games.size());
    for (const GameSummary& game : games)
        pointers.push_back(&game);
    return pointers;
}

bool fewGames(const Tally& tally) {
    return tally.games < CardEffect::FewGames;
}

} // namespace

std::string opponentKind(const std::string& opponent) {
    return foldedUtf8(trimmed(opponent));
}

double SideBySide::difference() const {
    return first.games > 0 && second.games > 0 ? first.rate() - second.rate() : 0;
}

bool SideBySide::tooFewGames() const {
    return fewGames(first) || fewGames(second);
}

bool MatchupRow::tooFewGames() const {
    return fewGames(tally);
}

bool ExpectedRate::tooFewGames() const {
    return fewest < CardEffect::FewGames;
}

Matchups matchups(const std::vector<GameSummary>& games) {
    Matchups result;
    result.rows = grouped(pointersTo(games)).rows;
    for (const GameSummary& game : games) {
        if (game.wentFirst == WentFirst::Player)
            count(result.bySide.first, game.won);
        else if (game.wentFirst == WentFirst::Opponent)
            count(result.bySide.second, game.won);
    }
    return result;
}

OpponentMix opponentMix(const std::vector<GameSummary>& games, int last) {
    const std::vector<std::size_t> order = byEnd(games);
    // A negative count is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number and take in all the games.
    const std::size_t looked = std::min(order.size(), static_cast<std::size_t>(std::max(last, 0)));
    std::vector<const GameSummary*> newest;
    newest.reserve(looked);
    // Oldest of them first, so that each kind's latest spelling is the one shown.
    for (std::size_t at = order.size() - looked; at < order.size(); ++at)
        newest.push_back(&games[order[at]]);
    OpponentMix mix;
    mix.games = static_cast<int>(looked);
    for (MatchupRow& row : grouped(newest).rows) {
        if (row.kind.empty()) {
            mix.notNamed = row.tally.games;
            continue;
        }
        mix.shares.push_back({std::move(row.kind), std::move(row.opponent), row.tally.games, 0});
    }
    // When no game looked at was named this is 0, but then there are no shares either and the
    // division below is not reached. With 50 games, 10 of them not named, a kind met 8 times has a
    // share of 8 / 40 = 0.2.
    const int named = mix.games - mix.notNamed;
    for (OpponentMix::Share& share : mix.shares)
        share.share = static_cast<double>(share.games) / named;
    return mix;
}

ExpectedRate expectedRate(const Matchups& deck, const OpponentMix& mix) {
    // Points into the rows of `deck`, which stay in place for the whole call.
    std::unordered_map<std::string, const Tally*> against;
    for (const MatchupRow& row : deck.rows)
        against.emplace(row.kind, &row.tally);
    struct Part {
        double share;
        const Tally* tally;
    };
    std::vector<Part> met;
    ExpectedRate expected;
    for (const OpponentMix::Share& share : mix.shares) {
        const auto found = against.find(share.kind);
        if (found == against.end() || found->second->games == 0)
            continue;
        met.push_back({share.share, found->second});
        expected.covered += share.share;
        expected.games += found->second->games;
        // The first kind met sets the value outright: a minimum with the initial 0 would stay 0.
        expected.fewest = met.size() == 1 ? found->second->games
                                          : std::min(expected.fewest, found->second->games);
    }
    // Nothing met leaves `covered` at 0, which the weights below divide by.
    if (met.empty())
        return expected;
    double down = 0;
    double up = 0;
    for (const Part& part : met) {
        // With shares 0.5 and 0.3 met and 0.2 not, covered is 0.8 and the weights are 0.625 and
        // 0.375. Rates of 0.6 and 0.4 then give 0.375 + 0.15 = 0.525.
        const double weight = part.share / expected.covered;
        const double rate = part.tally->rate();
        const Interval interval = part.tally->interval();
        expected.rate += weight * rate;
        down += std::pow(weight * (rate - interval.low), 2);
        up += std::pow(weight * (interval.high - rate), 2);
    }
    expected.interval = {std::max(0.0, expected.rate - std::sqrt(down)),
                         std::min(1.0, expected.rate + std::sqrt(up))};
    return expected;
}

Comparison compare(const ComparedSide& first, const ComparedSide& second) {
    // The first side's games come before the second's, so a game's index alone tells its side
    // later on.
    std::vector<const GameSummary*> both = pointersTo(first.games);
    for (const GameSummary& game : second.games)
        both.push_back(&game);
    const Grouped groups = grouped(both);
    Comparison comparison;
    if (!first.listText.empty() && !second.listText.empty())
        std::tie(comparison.added, comparison.removed) =
            changesBetween(first.listText, second.listText);
    // Made in the order of the grouped rows, so that rowOf indexes this vector as well.
    comparison.byOpponent.reserve(groups.rows.size());
    for (const MatchupRow& row : groups.rows)
        comparison.byOpponent.push_back({row.kind, row.opponent, {}});
    for (std::size_t game = 0; game < both.size(); ++game) {
        const bool isFirst = game < first.games.size();
        SideBySide& tallies = comparison.byOpponent[groups.rowOf[game]].tallies;
        count(isFirst ? tallies.first : tallies.second, both[game]->won);
        count(isFirst ? comparison.overall.first : comparison.overall.second, both[game]->won);
    }
    return comparison;
}

std::vector<GameSummary> gamesCounted(const std::vector<GameSummary>& games,
                                      const VersionsCounted& counted) {
    if (counted.which == VersionsCounted::Which::AllVersions)
        return games;
    // Games are marked by index first and copied afterwards, so the result keeps the given order
    // although the run is found in order of end.
    std::vector<bool> counts(games.size(), false);
    if (counted.which == VersionsCounted::Which::Chosen) {
        for (std::size_t game = 0; game < games.size(); ++game)
            counts[game] = counted.chosen.count(games[game].version) != 0;
    } else if (!games.empty()) {
        const std::vector<std::size_t> order = byEnd(games);
        const std::string& current = games[order.back()].version;
        // Walks back from the newest game and stops at the first other version. For versions A, B,
        // A, A by end, the last two count and the first A does not.
        for (auto at = order.rbegin(); at != order.rend() && games[*at].version == current; ++at)
            counts[*at] = true;
    }
    std::vector<GameSummary> kept;
    for (std::size_t game = 0; game < games.size(); ++game)
        if (counts[game])
            kept.push_back(games[game]);
    return kept;
}

} // namespace zorvel::record
