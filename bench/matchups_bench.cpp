// The Matchups tab's figures over a player's years: 10,000 games against 50 opponent kinds.
#include "record/Matchups.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zorvel::bench {
namespace {

// Spelled as players type them: some in capitals, some with a blank after, some not named.
std::vector<record::GameSummary> tenThousandGames() {
    std::vector<record::GameSummary> games;
    for (int game = 0; game < 10'000; ++game) {
        const int kind = (game * 7) % 50;
        std::string opponent = "Opponent Kind " + std::to_string(kind);
        if (game % 3 == 0)
            opponent = "OPPONENT KIND " + std::to_string(kind) + " ";
        if (game % 17 == 0)
            opponent.clear();
        record::GameSummary played;
        played.opponent = std::move(opponent);
        played.wentFirst = static_cast<record::WentFirst>(game % 3);
        played.won = (game * 13) % 5 < 3;
        played.ended = 1'700'000'000 + game * 600LL;
        played.version = "version " + std::to_string(game / 500);
        // As the record gives them: the cards drawn, which the counted games copy.
        for (int card = 0; card < 12; ++card)
            played.drawn.push_back("Bench Card " + std::to_string((game + card) % 40));
        games.push_back(std::move(played));
    }
    return games;
}

// Target: a small part of the tab's first paint, which is under 100 ms: the table, the mix of
// the last 50 games and the deck's expected rate against it, for all the deck's versions and
// since its last change.
void matchupsTab(benchmark::State& state) {
    const std::vector<record::GameSummary> games = tenThousandGames();
    for (auto _ : state) {
        const record::Matchups table = record::matchups(games);
        const record::OpponentMix mix = record::opponentMix(games);
        benchmark::DoNotOptimize(record::expectedRate(table, mix));
        const auto since =
            record::gamesCounted(games, {record::VersionsCounted::Which::SinceLastChange, {}});
        benchmark::DoNotOptimize(record::expectedRate(record::matchups(since), mix));
    }
}
BENCHMARK(matchupsTab)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvel::bench
