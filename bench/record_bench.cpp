// The record of games with a player's years in it: 10,000 games of 50 decks.
#include "BenchFiles.h"

#include "record/DeckVersion.h"
#include "record/GameRecord.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace zorvel::bench {
namespace {

constexpr int Decks = 50;
constexpr int Games = 10000;

record::PlayedGame benchGame(int game) {
    const int deck = game % Decks;
    std::string list;
    for (int card = 0; card < 20; ++card)
        list += "3 " + cardName(deck * 20 + card) + "\n";
    record::PlayedGame played{"Bench Deck " + std::to_string(deck),
                              list,
                              record::deckVersion(list),
                              1700000000 + game * 600,
                              1700000000 + game * 600 + 540,
                              game % 3 != 0,
                              {},
                              {},
                              ""};
    for (int draw = 0; draw < 25; ++draw)
        played.drawn.push_back(cardName(deck * 20 + (game + draw) % 20));
    for (int card = 0; card < 20; ++card)
        played.left.emplace_back(cardName(deck * 20 + card), 1);
    return played;
}

// The database, filled once for every benchmark of the run.
const std::string& filledRecord() {
    static const std::string path = [] {
        const std::string file = (benchFolder() / "record" / "games.sqlite3").string();
        record::GameRecord record(file);
        for (int game = 0; game < Games; ++game)
            record.add(benchGame(game));
        return file;
    }();
    return path;
}

// Target: recording a result with 10,000 games in the database takes under 20 ms; the database
// of 10,000 games stays under 20 MB.
void recordAResult(benchmark::State& state) {
    record::GameRecord record(filledRecord());
    const record::PlayedGame played = benchGame(Games);
    for (auto _ : state) {
        const auto id = record.add(played);
        benchmark::DoNotOptimize(record.deckTally(played.deckName));
        state.PauseTiming();
        record.remove(id);
        state.ResumeTiming();
    }
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(benchFolder() / "record"))
        bytes += file.file_size();
    state.counters["database MB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(recordAResult)->Unit(benchmark::kMillisecond);

// What the record window will read for one deck: its versions, games and cards.
void readADeck(benchmark::State& state) {
    record::GameRecord record(filledRecord());
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.decks());
        benchmark::DoNotOptimize(record.versions("Bench Deck 7"));
        benchmark::DoNotOptimize(record.games("Bench Deck 7"));
        benchmark::DoNotOptimize(record.cards("Bench Deck 7"));
    }
}
BENCHMARK(readADeck)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvel::bench
