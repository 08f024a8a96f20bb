// Statistics look-up, information line and auto-draw against a sorted 5,000-record file.
#include "BenchFiles.h"

#include "base/AsciiCase.h"
#include "cardstat/CardInfoLine.h"
#include "cardstat/DeckGlance.h"
#include "cardstat/Odds.h"
#include "cardstat/StartCardRule.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/DeckRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zorvel::bench {
namespace {

constexpr int RecordCount = 5000;

struct StatisticsFixture {
    std::vector<std::string> names;
    std::string path;
};

const StatisticsFixture& statistics() {
    static const StatisticsFixture fixture = [] {
        StatisticsFixture result;
        for (int i = 0; i < RecordCount; ++i)
            result.names.push_back(cardName(i));
        std::sort(result.names.begin(), result.names.end(),
                  [](const auto& a, const auto& b) { return caselessLess(a, b); });
        std::string bytes;
        for (size_t i = 0; i < result.names.size(); ++i) {
            CardStatRecord record;
            record.CardName = result.names[i];
            record.CardType = "ABEHIP"[i % 6];
            record.Cost1 = "2", record.Cost2 = "1", record.Cost3 = "0";
            record.ProdDigit1 = '2', record.ProdAmount1 = "3";
            record.ProdDigit2 = '1', record.ProdAmount2 = " ";
            record.ProdDigit3 = '3', record.ProdAmount3 = "**";
            const auto encoded = record.encode();
            bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
        }
        result.path = writeBenchFile("CardStat.Dat", bytes);
        return result;
    }();
    return fixture;
}

// Baseline: open, read the whole file, close.
void openReadWholeClose(benchmark::State& state) {
    const auto& path = statistics().path;
    std::vector<char> buffer(RecordCount * CardStatRecord::Size);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
    }
}
BENCHMARK(openReadWholeClose)->Unit(benchmark::kMicrosecond);

// Baseline: a seek and a 112-byte read per record, to the last record.
void seekAndReadEachRecord(benchmark::State& state) {
    const auto& fixture = statistics();
    for (auto _ : state) {
        std::FILE* file = std::fopen(fixture.path.c_str(), "rb");
        std::setvbuf(file, nullptr, _IONBF, 0);
        unsigned char record[CardStatRecord::Size];
        for (int i = 0; i < RecordCount; ++i) {
            std::fseek(file, static_cast<long>(i) * CardStatRecord::Size, SEEK_SET);
            benchmark::DoNotOptimize(std::fread(record, 1, sizeof record, file));
            if (CardStatRecord::decodeName(record) == fixture.names.back())
                break;
        }
        std::fclose(file);
    }
}
BENCHMARK(seekAndReadEachRecord)->Unit(benchmark::kMicrosecond);

// Target: at most 3 times openReadWholeClose, at least 10 times below seekAndReadEachRecord.
void findLastRecordFromStart(benchmark::State& state) {
    const auto& fixture = statistics();
    CardStatFile file(fixture.path);
    for (auto _ : state) {
        file.LastFoundName.clear();
        file.LastFoundPos = 0;
        if (!file.FindCardStat(fixture.names.back()))
            state.SkipWithError("not found");
    }
}
BENCHMARK(findLastRecordFromStart)->Unit(benchmark::kMicrosecond);

// Target: one pointer-move event over a found card in enhanced mode under 50 microseconds.
void informationLineEvent(benchmark::State& state) {
    const auto& fixture = statistics();
    CardStatFile file(fixture.path);
    DeckTracker deck;
    deck.CardsLeft = 40;
    const TDeck card(fixture.names[RecordCount / 2], 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(cardInformationLine(&card, deck, true, file));
}
BENCHMARK(informationLineEvent)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("median",
                        [](const std::vector<double>& v) {
                            auto copy = v;
                            std::nth_element(copy.begin(), copy.begin() + copy.size() / 2,
                                             copy.end());
                            return copy[copy.size() / 2];
                        })
    ->Repetitions(9);

// Target: the auto-draw by statistics over a 60-row deck under 2 ms.
void drawTopDeckByStatistics(benchmark::State& state) {
    const auto& fixture = statistics();
    CardStatFile file(fixture.path);
    DeckTracker deck;
    for (int i = 0; i < 60; ++i)
        AddToDeck(deck.FullDeck, fixture.names[static_cast<size_t>(i * (RecordCount / 60))], 1);
    deck.DeckTotal = 60;
    for (auto _ : state) {
        deck.restoreLoadedDeck();
        DrawTopDeck(deck, chooseStartCardRule(true, file));
    }
}
BENCHMARK(drawTopDeckByStatistics)->Unit(benchmark::kMicrosecond);

// Target: a 10,000-row deck, half of its names absent from the file, auto-drawn against the
// 5,000-record file in under 50 ms: the file is read once per auto-draw, not once per row.
void drawTopDeckOfTenThousandRows(benchmark::State& state) {
    const auto& fixture = statistics();
    CardStatFile file(fixture.path);
    DeckTracker deck;
    for (int i = 0; i < 5000; ++i) {
        AddToDeck(deck.FullDeck, fixture.names[static_cast<size_t>(i % RecordCount)], 1);
        AddToDeck(deck.FullDeck, "Absent " + std::to_string(i), 1);
    }
    deck.DeckTotal = 10000;
    for (auto _ : state) {
        deck.restoreLoadedDeck();
        DrawTopDeck(deck, chooseStartCardRule(true, file));
    }
}
BENCHMARK(drawTopDeckOfTenThousandRows)->Unit(benchmark::kMillisecond);

// Target: the odds tooltip for one card under 50 us, for decks up to 1,000,000 cards.
void oddsTooltip(benchmark::State& state) {
    const auto cardsLeft = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(oddsOverTheNextTurns(cardsLeft / 7, cardsLeft));
}
BENCHMARK(oddsTooltip)->Arg(60)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Target: the chances of four groups of a deck, each alone and all of them together, within 1 to
// 10 turns, far below the whole glance's 1 ms for 60 cards and 20 ms for 10,000. Four needs of 3
// cannot all be met within 10 turns, which the chance sees before any arithmetic; needs of 3, 3,
// 2 and 2 can, with the most work that needs of 1 to 3 ask for within 10 turns.
void fourGroupNeedsOverTenTurns(benchmark::State& state) {
    const auto cardsLeft = static_cast<std::int32_t>(state.range(0));
    const auto groupSize = static_cast<std::int32_t>(state.range(1));
    const auto laterNeed = static_cast<std::int32_t>(state.range(2));
    const std::vector<GroupNeed> groups = {
        {groupSize, 3}, {groupSize, 3}, {groupSize, laterNeed}, {groupSize, laterNeed}};
    for (auto _ : state)
        for (int turns = 1; turns <= 10; ++turns) {
            for (const GroupNeed& group : groups)
                benchmark::DoNotOptimize(chanceToMeetWithinTurns({group}, cardsLeft, turns));
            benchmark::DoNotOptimize(chanceToMeetWithinTurns(groups, cardsLeft, turns));
        }
}
BENCHMARK(fourGroupNeedsOverTenTurns)
    ->ArgNames({"cards", "group", "laterNeed"})
    ->Args({60, 4, 3})
    ->Args({60, 4, 2})
    ->Args({10000, 600, 3})
    ->Args({10000, 600, 2})
    ->Unit(benchmark::kMicrosecond);

// Target: the groups' part of the glance after a draw with four groups, each with a condition
// and a deadline of its own, a card of each drawn, alone at turns 1 to 10, "All groups" and
// "Any group" too: under 1 ms in a 60-card deck and under 20 ms in a 10,000-row deck (20,000
// cards, 2,500 in each group). One group without a deadline keeps "All" and "Any" turn by turn.
void fourPlansWithDeadlinesAfterADraw(benchmark::State& state) {
    const auto cardsLeft = static_cast<std::int32_t>(state.range(0));
    const auto groupSize = static_cast<std::int32_t>(state.range(1));
    const int lastDeadline = static_cast<int>(state.range(2));
    const std::vector<GroupPlan> plans = {{groupSize, 1, Condition::AtLeast, 3, 2},
                                          {groupSize, 1, Condition::AtMost, 2, 3},
                                          {groupSize, 1, Condition::Exactly, 2, 5},
                                          {groupSize, 1, Condition::AtLeast, 3, lastDeadline}};
    for (auto _ : state)
        for (int turns = 1; turns <= 10; ++turns) {
            for (const GroupPlan& plan : plans)
                benchmark::DoNotOptimize(chanceOfPlans({plan}, cardsLeft, turns));
            benchmark::DoNotOptimize(chanceOfPlans(plans, cardsLeft, turns, PlanJoin::All));
            benchmark::DoNotOptimize(chanceOfPlans(plans, cardsLeft, turns, PlanJoin::Any));
        }
}
BENCHMARK(fourPlansWithDeadlinesAfterADraw)
    ->ArgNames({"cards", "group", "lastDeadline"})
    ->Args({60, 6, 8})
    ->Args({60, 6, 0})
    ->Args({20000, 2500, 8})
    ->Args({20000, 2500, 0})
    ->Unit(benchmark::kMicrosecond);

// Target: "copies needed" for every row of a 60-card deck (rows of 1 to 4 copies) under 5 ms.
void copiesNeededForEveryRow(benchmark::State& state) {
    for (auto _ : state)
        for (int row = 0; row < 24; ++row)
            benchmark::DoNotOptimize(
                copiesNeededText({1 + row % 4, 0, Condition::AtLeast, 1, 0}, 60));
}
BENCHMARK(copiesNeededForEveryRow)->Unit(benchmark::kMicrosecond);

// A deck of `rows` cards of the statistics file, two copies each, loaded without an auto-draw.
std::unique_ptr<DeckTracker> deckOfStatisticsCards(int rows) {
    std::string list;
    for (int row = 0; row < rows; ++row)
        list += "2 " + statistics().names[std::size_t(row) % statistics().names.size()] +
                (row >= RecordCount ? " " + std::to_string(row) : "") + "\n";
    auto deck = std::make_unique<DeckTracker>();
    loadDeckList(*deck, list, [](const std::string&) { return false; });
    return deck;
}

// Target: the glance after a draw in a 1,000-row deck, the 5,000-record statistics looked up
// once for the deck, takes under 5 ms.
void glanceAfterADraw(benchmark::State& state) {
    const auto loaded = deckOfStatisticsCards(1000);
    DeckTracker& deck = *loaded;
    CardStatFile file(statistics().path);
    const CardKinds kinds = lookUpKinds(deck.FullDeck, file);
    for (auto _ : state) {
        deck.DeckList.setSelected(0);
        deck.drawSelected();
        benchmark::DoNotOptimize(glanceAt(deck, &kinds));
        state.PauseTiming();
        deck.AuditList.setSelected(deck.AuditList.count() - 1);
        deck.returnSelected();
        state.ResumeTiming();
    }
}
BENCHMARK(glanceAfterADraw)->Unit(benchmark::kMicrosecond);

// Target: the glance's groups part after a draw (four groups each needing 3, or each with a
// condition and a deadline of its own, their chances, all of them and any of them at turns 1 to
// 10) takes under 1 ms in a 60-card deck (30 rows of two, a group of three rows each) and under
// 20 ms in a 10,000-row deck (5,000 rows in the groups).
void groupsPartAfterADraw(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const auto loaded = deckOfStatisticsCards(rows);
    DeckTracker& deck = *loaded;
    const int grouped = rows < 100 ? 12 : rows / 2;
    for (int row = 0; row < grouped; ++row)
        deck.Groups.put(deck.DeckList.entry(row).CardName, 1 + row % CardGroups::Count);
    for (int number = 1; number <= CardGroups::Count; ++number)
        deck.Groups.setNeed(number, CardGroups::MaxNeed);
    if (state.range(1) != 0) {
        // Each with a condition and a deadline of its own.
        deck.Groups.setCondition(2, Condition::AtMost);
        deck.Groups.setNeed(2, 2);
        deck.Groups.setCondition(3, Condition::Exactly);
        deck.Groups.setNeed(3, 2);
        for (int number = 1; number <= CardGroups::Count; ++number)
            deck.Groups.setDeadline(number, 1 + 2 * number);
    }
    for (auto _ : state) {
        state.PauseTiming();
        deck.DeckList.setSelected(rows - 1);
        deck.drawSelected();
        state.ResumeTiming();
        DeckGlance glance;
        glanceAtGroups(deck, glance);
        benchmark::DoNotOptimize(glance);
        state.PauseTiming();
        deck.AuditList.setSelected(deck.AuditList.count() - 1);
        deck.returnSelected();
        state.ResumeTiming();
    }
}
BENCHMARK(groupsPartAfterADraw)
    ->ArgNames({"rows", "planned"})
    ->Args({30, 0})
    ->Args({10000, 0})
    ->Args({30, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvel::bench
