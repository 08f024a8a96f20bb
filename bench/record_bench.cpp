// The record of games with a player's years in it: 10,000 games of 50 decks.
#include "BenchFiles.h"
#include "BenchRecord.h"

#include "record/GameRecord.h"
#include "record/GamesCsv.h"
#include "record/RecordFolder.h"
#include "record/RecordImport.h"
#include "record/RecordView.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

namespace zorvel::bench {
namespace {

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

// What the Games window will read for one deck: its versions, games and cards.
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

// What the Games window reads in the background, with two decks side by side, where every deck
// counts all its versions and where every one counts its games since its last change: the most
// that the versions counted ask of a reading.
void readTheWindowsView(benchmark::State& state, bool sinceTheLastChange) {
    const std::string file = (benchFolder() / "counted" / "games.sqlite3").string();
    copyAsARecordOfItsOwn(file);
    record::GameRecord record(file);
    if (sinceTheLastChange)
        for (int deck = 0; deck < Decks; ++deck)
            record.keepVersionsCounted("Bench Deck " + std::to_string(deck),
                                       {record::VersionsCounted::Which::SinceLastChange, {}});
    const record::ComparisonAsked decks{record::ComparisonAsked::Of::Decks, "Bench Deck 7",
                                        "Bench Deck 8"};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            record::readView(record, std::nullopt, "Bench Deck 7", std::nullopt, decks));
}
BENCHMARK_CAPTURE(readTheWindowsView, countingAllVersions, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readTheWindowsView, countingSinceTheLastChange, true)
    ->Unit(benchmark::kMillisecond);

// Target: importing a player's years, 10,000 games, from another record or its CSV export into
// an empty record takes under 2 seconds, as long as its one transaction holds the record.
void importTenThousandGames(benchmark::State& state, bool fromCsv) {
    const std::string source = [fromCsv] {
        if (!fromCsv)
            return filledRecord();
        record::GameRecord filled(filledRecord());
        return writeBenchFile("games.csv", record::gamesCsv(filled, "bench").text);
    }();
    const std::filesystem::path into = benchFolder() / "import";
    std::optional<record::GameRecord> record;
    for (auto _ : state) {
        state.PauseTiming();
        record.reset();
        std::filesystem::remove_all(into);
        record.emplace((into / "games.sqlite3").string());
        // Opened before: the import alone is timed.
        record->decks();
        state.ResumeTiming();
        benchmark::DoNotOptimize(record::importGames(*record, source));
    }
}
BENCHMARK_CAPTURE(importTenThousandGames, fromARecord, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importTenThousandGames, fromACsvFile, true)->Unit(benchmark::kMillisecond);
// Target: publishing a copy of 10,000 games into the record folder (in the background) takes
// under 300 ms.
void publishACopy(benchmark::State& state) {
    const auto shared = benchFolder() / "shared-publish";
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::owner_all);
    const record::RecordFolder folder(shared.string(), {record::newComputerId(), "bench"});
    const std::string recordFile = filledRecord();
    for (auto _ : state)
        folder.publish(recordFile);
}
BENCHMARK(publishACopy)->Unit(benchmark::kMillisecond);

// The same beside three other computers' 30,000 games taken into the record, which the copy
// leaves out.
void publishACopyBesideOtherComputersGames(benchmark::State& state) {
    const auto shared = benchFolder() / "shared-beside";
    const std::string recordFile = (benchFolder() / "beside" / "games.sqlite3").string();
    static const record::Computer self = [&] {
        std::filesystem::create_directories(shared);
        std::filesystem::permissions(shared, std::filesystem::perms::owner_all);
        copyAsARecordOfItsOwn(recordFile);
        record::GameRecord record(recordFile);
        for (int computer = 0; computer < 3; ++computer) {
            const std::string other =
                (benchFolder() / ("beside-" + std::to_string(computer)) / "games.sqlite3").string();
            otherComputersRecord(other);
            record::RecordFolder(shared.string(), {record::newComputerId(), "other"})
                .publish(other);
        }
        const record::Computer computer{record::newComputerId(), "bench"};
        record::RecordFolder(shared.string(), computer).readInto(record);
        return computer;
    }();
    const record::RecordFolder folder(shared.string(), self);
    for (auto _ : state)
        folder.publish(recordFile);
    state.counters["copy MB"] =
        static_cast<double>(std::filesystem::file_size(folder.copyOf(self.id))) / (1024 * 1024);
}
BENCHMARK(publishACopyBesideOtherComputersGames)->Unit(benchmark::kMillisecond);

// Taking another computer's copy of 10,000 games into a record for the first time: every game
// is new to it.
void takeInACopyOfNewGames(benchmark::State& state) {
    const auto shared = benchFolder() / "shared-take-in";
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::owner_all);
    const std::string other = (benchFolder() / "other" / "games.sqlite3").string();
    otherComputersRecord(other);
    record::RecordFolder(shared.string(), {record::newComputerId(), "other"}).publish(other);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        record::GameRecord record(
            (benchFolder() / ("taking-in-" + std::to_string(++round)) / "games.sqlite3").string());
        record.decks();
        const record::RecordFolder folder(shared.string(), {record::newComputerId(), "here"});
        state.ResumeTiming();
        folder.readInto(record);
        state.PauseTiming();
        if (record.decks().empty())
            state.SkipWithError("the copy was not taken in");
        state.ResumeTiming();
    }
}
BENCHMARK(takeInACopyOfNewGames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zorvel::bench
