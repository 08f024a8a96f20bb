// The game kept for the next start, after every change, without holding up the window.
#include "BenchFiles.h"

#include "game/Game.h"
#include "services/DummyServices.h"

#include <benchmark/benchmark.h>

namespace zorvel::bench {
namespace {

// A game with the deck list open, kept in a folder of its own.
std::unique_ptr<Game> gameWith(const std::string& deckList, services::DummyServices& pointer) {
    const auto folder = benchFolder() / ("game-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    auto game = std::make_unique<Game>(GameFolders{folder.string() + "/", "",
                                                   (folder / "state/game").string(),
                                                   (folder / "data/games.sqlite3").string()},
                                       pointer);
    game->start();
    if (game->openDeckList(deckList))
        return nullptr;
    return game;
}

// Draws the first card at each iteration and takes it back untimed. With `untilKept`, the time
// runs on until the game is on disk.
void timeDraws(benchmark::State& state, const std::string& list, bool untilKept) {
    services::DummyServices pointer;
    const auto game = gameWith(writeBenchFile("bench-deck.txt", list), pointer);
    if (!game) {
        state.SkipWithError("the deck did not load");
        return;
    }
    for (auto _ : state) {
        game->select(GameList::Deck, 0);
        game->draw();
        if (untilKept)
            game->settleWrites();
        state.PauseTiming();
        game->undo();
        game->settleWrites();
        state.ResumeTiming();
    }
}

// A deck list of `rows` cards with names of 255 bytes.
std::string longNamedDeck(int rows) {
    std::string list;
    for (int card = 0; card < rows; ++card) {
        const std::string name = cardName(card);
        list += "1 " + name + std::string(255 - name.size(), 'x') + "\n";
    }
    return list;
}

// Target: a draw in a deck of 250,000 rows of 255 bytes returns within 50 ms. Such a game is
// larger than a start reads back, so it is not kept, and finding that out must not take long.
void drawInAHugeGame(benchmark::State& state) {
    timeDraws(state, longNamedDeck(250000), false);
}
BENCHMARK(drawInAHugeGame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Target: a draw in a deck of 120,000 rows of 255 bytes (a game file of 58 MB, just under what
// a start reads back, so it is kept) returns within 50 ms: the window copies the game, the
// background encodes and writes it.
void drawInTheLargestKeptGame(benchmark::State& state) {
    timeDraws(state, longNamedDeck(120000), false);
}
BENCHMARK(drawInTheLargestKeptGame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Target: keeping a 60-card game after a draw takes under 1 ms of CPU, the writer's included.
void keepSixtyCardGame(benchmark::State& state) {
    std::string list;
    for (int card = 0; card < 20; ++card)
        list += "3 " + cardName(card) + "\n";
    timeDraws(state, list, true);
}
BENCHMARK(keepSixtyCardGame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
} // namespace zorvel::bench
