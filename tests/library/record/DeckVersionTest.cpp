// A deck list's version: one for the same cards and counts, whatever the lines' order, and what
// one version added and removed against the one before it.
#include "record/DeckVersion.h"

#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zorvel::record {
namespace {

// One pair of lists and whether they must share a version. The name becomes the test's suffix, so
// GoogleTest needs it unique and without spaces or punctuation.
struct VersionCase {
    const char* name;
    // Pairs in a vector, not a map, so a case can fix the row order and name a card twice.
    std::vector<std::pair<std::string, int>> first;
    std::vector<std::pair<std::string, int>> second;
    bool same;
};

class DeckVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DeckVersionTest, SameCardsAndCountsAreOneVersion) {
    const std::string first = listOf(GetParam().first);
    const std::string second = listOf(GetParam().second);
    // Comparing the equality with the flag checks both ways: lists that must match and lists that
    // must differ.
    EXPECT_EQ(deckVersion(first) == deckVersion(second), GetParam().same) << first << second;
    EXPECT_EQ(deckVersion(first).size(), 16u);
}

// Rows of one name are summed: 1 and 2 Ember Drake give the version of a single row of 3.
INSTANTIATE_TEST_SUITE_P(
    Lists, DeckVersionTest,
    ::testing::Values(
        VersionCase{"LineOrder",
                    {{"Ember Drake", 3}, {"Null Field", 2}},
                    {{"Null Field", 2}, {"Ember Drake", 3}},
                    true},
        VersionCase{
            "ANameOnTwoRows", {{"Ember Drake", 3}}, {{"Ember Drake", 1}, {"Ember Drake", 2}}, true},
        VersionCase{"ACountChanged", {{"Ember Drake", 3}}, {{"Ember Drake", 4}}, false},
        VersionCase{
            "ACardAdded", {{"Ember Drake", 3}}, {{"Ember Drake", 3}, {"Null Field", 1}}, false},
        // The reader keeps names as written: another case is another card.
        VersionCase{"LetterCase", {{"Ember Drake", 3}}, {{"ember drake", 3}}, false}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// The first and third games use the fixture's default list, so returning to an earlier list adds
// to its version instead of making a third.
TEST_F(GameRecordTest, VersionsShowWhatChanged) {
    GameRecord record(databasePath());
    record.add(game("Ember Vanguard", true, {}, 1000));
    record.add(game("Ember Vanguard", false, {}, 2000, {{"Ember Drake", 4}, {"Orbital Lance", 1}}));
    record.add(game("Ember Vanguard", true, {}, 3000));
    const auto versions = record.versions("Ember Vanguard");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].tally.games, 2);
    // Differences are counts, not whole rows: going from 3 Ember Drake to 4 reads as 1 added.
    EXPECT_EQ(versions[1].added, (std::vector<std::string>{"1 Ember Drake", "1 Orbital Lance"}));
    // Null Field is absent from the second list, so its full count is removed.
    EXPECT_EQ(versions[1].removed, (std::vector<std::string>{"2 Null Field"}));
    EXPECT_EQ(record.games("Ember Vanguard", versions[1].version).size(), 1u);
    const auto cards = record.cards("Ember Vanguard", versions[0].version);
    EXPECT_EQ(cards.size(), 2u);
}

} // namespace
} // namespace zorvel::record
