// The game kept for the next start, after every change, without holding up the window.
#include "BenchFiles.h"
#include "BenchRecord.h"

#include "deck/DeckListReader.h"
#include "game/Game.h"
#include "game/OpponentKinds.h"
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

// The largest deck list a player can load: MaxDeckCards different cards, with names as long as
// the list's size allows.
std::string largestDeckList() {
    std::string list;
    for (int card = 0; card < int(MaxDeckCards); ++card) {
        const std::string name = cardName(card);
        list += "1 " + name + std::string(98 - name.size(), 'x') + "\n";
    }
    return list;
}

// Target: opening the largest deck list a player can load (10,000 different cards, just
// under 1 MB) takes the window's thread under 50 ms, with the auto-draw by name or by the
// statistics file; the game is kept in the background.
void openTheLargestDeckList(benchmark::State& state) {
    services::DummyServices pointer;
    const auto path = writeBenchFile("largest-deck.txt", largestDeckList());
    const auto folder = benchFolder() / ("open-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    if (state.range(0) != 0)
        std::filesystem::copy_file(std::string(ZORVEL_EXAMPLES) + "/CardStat.Dat",
                                   folder / "CardStat.Dat");
    Game game(GameFolders{folder.string() + "/", "", (folder / "state/game").string(),
                          (folder / "data/games.sqlite3").string()},
              pointer);
    game.start();
    for (auto _ : state) {
        if (game.openDeckList(path))
            state.SkipWithError("the deck did not load");
        state.PauseTiming();
        game.settleWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(openTheLargestDeckList)
    ->ArgName("statistics")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Target: a list far beyond any deck (63 MB, 4 million different names) is refused within
// 1 ms, unread.
void refuseAListBeyondAnyDeck(benchmark::State& state) {
    std::string list;
    for (int card = 0; list.size() < 63u * 1000 * 1000; ++card)
        list += "1 " + std::to_string(card) + "\n";
    const auto path = writeBenchFile("beyond-any-deck.txt", list);
    services::DummyServices pointer;
    const auto game = gameWith(writeBenchFile("bench-deck.txt", "3 Ember Drake\n"), pointer);
    for (auto _ : state)
        if (!game->openDeckList(path))
            state.SkipWithError("the list was accepted");
}
BENCHMARK(refuseAListBeyondAnyDeck)->Unit(benchmark::kMicrosecond);

// Target: a draw in the largest deck a player can load returns within 50 ms: the window copies
// the game, the background encodes and writes it.
void drawInTheLargestDeck(benchmark::State& state) {
    timeDraws(state, largestDeckList(), false);
}
BENCHMARK(drawInTheLargestDeck)->Unit(benchmark::kMillisecond)->Iterations(20);

// Target: keeping a 60-card game after a draw takes under 1 ms of CPU, the writer's included.
void keepSixtyCardGame(benchmark::State& state) {
    std::string list;
    for (int card = 0; card < 20; ++card)
        list += "3 " + cardName(card) + "\n";
    timeDraws(state, list, true);
}
BENCHMARK(keepSixtyCardGame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Target: naming the opponent, saying who went first and recording the result, with 10,000
// games in the record, take the window's thread under 20 ms.
void nameTheOpponentAndRecordTheResult(benchmark::State& state) {
    services::DummyServices pointer;
    const auto folder = benchFolder() / ("result-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder / "data");
    std::filesystem::copy_file(filledRecord(), folder / "data/games.sqlite3");
    Game game(GameFolders{folder.string() + "/", "", (folder / "state/game").string(),
                          (folder / "data/games.sqlite3").string()},
              pointer);
    game.start();
    std::string list;
    for (int card = 0; card < 20; ++card)
        list += "3 " + cardName(card) + "\n";
    if (game.openDeckList(writeBenchFile("result-deck.txt", list)))
        state.SkipWithError("the deck did not load");
    for (auto _ : state) {
        game.setOpponent("Swarm");
        game.setWentFirst(WentFirst::Player);
        benchmark::DoNotOptimize(game.recordResult(true));
        state.PauseTiming();
        // The result, who went first and the name taken back: the record stays as it was.
        for (int step = 0; step < 3; ++step)
            game.undo();
        game.settleWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(nameTheOpponentAndRecordTheResult)->Unit(benchmark::kMillisecond);

// What the opponent's editor reads in the background to complete from: every kind named in a
// record of 10,000 games.
void readTheOpponentsKinds(benchmark::State& state) {
    record::GameRecord record(filledRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(opponentKinds({}, record));
}
BENCHMARK(readTheOpponentsKinds)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvel::bench
