// Loading a deck list: read, merge, copy into the sorted list, auto-draw by name.
#include "BenchFiles.h"

#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/KeptGameFile.h"

#include <benchmark/benchmark.h>

namespace zorvel::bench {
namespace {

class NoPointer : public services::BusyPointer {
public:
    void showHourglass() override {}
    void showNormal() override {}
};

// Windows line ends and 8-bit names, or what a Linux editor writes: line feeds and UTF-8
// names, which the reader converts.
std::string deckListFile(int lines, int distinctNames, bool utf8 = false) {
    std::string content = utf8 ? "\xEF\xBB\xBF" : "";
    for (int line = 0; line < lines; ++line)
        content += std::to_string(1 + line % 3) + " " + cardName(line % distinctNames) +
                   (utf8 ? " \xC3\x86r\xC3\xB8\n" : "\r\n");
    return writeBenchFile("deck-" + std::to_string(lines) + "-" + std::to_string(distinctNames) +
                              (utf8 ? "-utf8" : "") + ".txt",
                          content);
}

void loadDeck(benchmark::State& state) {
    const auto path = deckListFile(static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)), state.range(2) != 0);
    NoPointer pointer;
    DeckTracker deck;
    for (auto _ : state) {
        const bool loaded = !loadChosenDeckList(deck, path, pointer, nameMarksHq);
        if (!loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(deck.CardsLeft);
    }
    state.counters["lines"] = static_cast<double>(state.range(0));
}

// Targets: 60 lines under 1 ms; the most lines of 10,000 names that a list of at most 1 MB
// holds under 50 ms.
// Hostile input: every card added, then taken away again one line at a time.
void loadCardsThatComeAndGo(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    std::string content;
    for (int card = 0; card < cards; ++card)
        content += "1 " + cardName(card) + "\r\n";
    for (int card = 0; card < cards; ++card)
        content += "-1 " + cardName(card) + "\r\n";
    const auto path = writeBenchFile("come-and-go.txt", content);
    NoPointer pointer;
    DeckTracker deck;
    for (auto _ : state) {
        if (loadChosenDeckList(deck, path, pointer, nameMarksHq))
            state.SkipWithError("load failed");
    }
}
// Target: keeping the game after a draw, for a 60-card deck, under 1 ms.
void keepGameAfterADraw(benchmark::State& state) {
    const auto path = deckListFile(60, 30);
    NoPointer pointer;
    DeckTracker deck;
    loadChosenDeckList(deck, path, pointer, nameMarksHq);
    const std::string gameFile = path + ".game";
    for (auto _ : state) {
        deck.DeckList.setSelected(0);
        deck.drawSelected();
        if (!saveGame(gameFile, deck))
            state.SkipWithError("cannot keep the game");
        deck.restoreLoadedDeck();
    }
}
BENCHMARK(keepGameAfterADraw)->Unit(benchmark::kMicrosecond);

BENCHMARK(loadCardsThatComeAndGo)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(loadDeck)
    ->ArgNames({"lines", "names", "utf8"})
    ->Args({60, 30, 0})
    ->Args({33000, 10000, 0})
    ->Args({60, 30, 1})
    ->Args({29000, 10000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvel::bench
