// What the Games window reads in one moment: the deck and version asked for while the period
// still shows them.
#include "record/RecordView.h"

#include "record/GameRecord.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace zorvel::record {
namespace {

// The Games window's reading keeps the deck and version asked for while the period still shows
// them, else falls back to the first deck and to every version.
struct ViewCase {
    const char* name;
    Since since;
    std::optional<std::string> deck;
    bool askTheLaterVersion;
    std::optional<std::string> shownDeck;
    bool laterVersionShown;
    std::size_t games;
};

class ReadViewTest : public GameRecordTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ReadViewTest, KeepsWhatWasChosenWhileThePeriodShowsIt) {
    const ViewCase& asked = GetParam();
    GameRecord record(databasePath());
    record.add(game("Quartz Wall", true, {}, 1000));
    record.add(game("Ember Vanguard", true, {}, 1500));
    record.add(game("Ember Vanguard", false, {}, 2000, {{"Ember Drake", 4}}));
    record.add(game("Ember Vanguard", true, {}, 3000));
    const std::string later = record.versions("Ember Vanguard").at(1).version;
    const RecordView view =
        readView(record, asked.since, asked.deck,
                 asked.askTheLaterVersion ? std::optional(later) : std::nullopt);
    EXPECT_EQ(view.deck, asked.shownDeck);
    EXPECT_EQ(view.version == std::optional(later), asked.laterVersionShown);
    EXPECT_EQ(view.games.size(), asked.games);
    if (view.deck) {
        EXPECT_EQ(view.deckGames.size(),
                  record.games(*view.deck, std::nullopt, asked.since).size());
    }
    // The matchups count the games shown, and every deck's in the period; the mix the newest.
    const auto counted = [](const Matchups& matchups) {
        int games = 0;
        for (const MatchupRow& row : matchups.rows)
            games += row.tally.games;
        return games;
    };
    int periodGames = 0;
    for (const DeckSummary& deck : view.decks)
        periodGames += deck.tally.games;
    EXPECT_EQ(counted(view.matchups), int(asked.games));
    EXPECT_EQ(counted(view.everyDeckMatchups), periodGames);
    EXPECT_EQ(view.mix.games, std::min(periodGames, MixGames));
}

INSTANTIATE_TEST_SUITE_P(
    Chosen, ReadViewTest,
    ::testing::Values(ViewCase{"DeckAndVersionKept", std::nullopt, "Ember Vanguard", true,
                               "Ember Vanguard", true, 1},
                      ViewCase{"NothingAskedTheFirstDeck", std::nullopt, std::nullopt, false,
                               "Ember Vanguard", false, 3},
                      ViewCase{"DeckOutOfThePeriodTheFirstDeck", 1200, "Quartz Wall", false,
                               "Ember Vanguard", false, 3},
                      ViewCase{"VersionWithoutGamesInThePeriodEveryVersion", 2500, "Ember Vanguard",
                               true, "Ember Vanguard", false, 1},
                      ViewCase{"NoDecksInThePeriodNothing", 5000, "Ember Vanguard", true,
                               std::nullopt, false, 0}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

} // namespace
} // namespace zorvel::record
