/*
 * Checks how the program's state passes through a settings store: eight keys written at exit, the
 * same options and positions read at start with defaults for what is missing or wrong, and the
 * place of the Games window. The tests run on FakeSettings, whose map and list of writes show
 * which keys were stored and in what order. A subclass makes writes fail after a given number. The
 * last test checks how the folder is cut from a path.
 */
#include "settings/ZorvelSettings.h"
#include "base/PathText.h"

#include "FakeSettings.h"

#include <gtest/gtest.h>

namespace zorvel::settings {
namespace {

// The list of writes pins the order, which the map of values cannot show. Negative positions are
// stored with their sign, and switches as "1" or "0".
TEST(ZorvelSettingsTest, ExitWritesEightKeysInOrder) {
    testing::FakeSettings store;
    settings::writeExitState(store, {-20, 300, true, false, false, true, true, false});
    EXPECT_EQ(store.writes,
              (std::vector<std::string>{"YPos", "XPos", "Autocollapse", "MVEnhanced", "Topdeck",
                                        "Popuphelp", "Oddsturns", "Restoregame"}));
    EXPECT_EQ((store.values[{"ZORVEL", "Oddsturns"}]), "1");
    EXPECT_EQ((store.values[{"ZORVEL", "YPos"}]), "-20");
    EXPECT_EQ((store.values[{"ZORVEL", "XPos"}]), "300");
    EXPECT_EQ((store.values[{"ZORVEL", "Autocollapse"}]), "1");
    EXPECT_EQ((store.values[{"ZORVEL", "MVEnhanced"}]), "0");
}

// Fails from the n-th write on, like a file that turns read-only.
class FailingAfter : public testing::FakeSettings {
public:
    explicit FailingAfter(int allowed) : allowed_(allowed) {}
    void writeText(const std::string& section, const std::string& key,
                   const std::string& value) override {
        // The count is compared before it is lowered: with 2 allowed, the calls see 2, 1 and then
        // 0, so the third is the first to fail. It goes on falling, so later calls fail as well.
        failWrites = allowed_-- <= 0;
        FakeSettings::writeText(section, key, value);
    }

private:
    // Writes still let through; zero or less means that they fail.
    int allowed_;
};

// The third key, Autocollapse, throws before the fake records it, so the list ends with the two
// that were stored. A loop that went on after the error would still leave this list, but would not
// let the WriteError out.
TEST(ZorvelSettingsTest, KeysAfterAFailedWriteAreNotAttempted) {
    FailingAfter store(2);
    EXPECT_THROW(settings::writeExitState(store, {1, 2, false, true, true, true, false, true}),
                 WriteError);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"YPos", "XPos"}));
}

// The two functions are not opposites: "yes", "00" and the empty string are neither on nor off,
// which lets such a value leave a default as it is.
TEST(ZorvelSettingsTest, OptionValuesCompareExactly) {
    EXPECT_TRUE(settings::switchesOn("1"));
    for (const char* value : {"01", "yes", "true", " 1", ""})
        EXPECT_FALSE(settings::switchesOn(value)) << value;
    EXPECT_TRUE(settings::switchesOff("0"));
    for (const char* value : {"false", "no", "off", "00", ""})
        EXPECT_FALSE(settings::switchesOff(value)) << value;
}

struct StartCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> stored; // ZORVEL keys and values
    // Holds the exit state's eight values in their order, then the texts of positions that could
    // not be read.
    settings::StartState expected;
};

class ReadStartStateTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ReadStartStateTest, AppliesTheStoredValues) {
    testing::FakeSettings store;
    // The fake compares keys exactly. The cases therefore spell the left position xPos, as
    // readStartState asks for it, although writeExitState stores it as XPos.
    for (const auto& [key, value] : GetParam().stored)
        store.values[{"ZORVEL", key}] = value;
    const settings::StartState state = settings::readStartState(store);
    const settings::StartState& expected = GetParam().expected;
    EXPECT_EQ(state.top, expected.top);
    EXPECT_EQ(state.left, expected.left);
    EXPECT_EQ(state.options, expected.options);
    EXPECT_EQ(state.badPositions, expected.badPositions);
}

// The defaults are 122 from the top and 265 from the left, with Autocollapse and Oddsturns off and
// the other four options on. "$10" is hexadecimal and gives 16. A missing position takes its
// default silently, while a stored one that is no number, even an empty one, takes the default and
// is also reported. "0" turns the four options that start on to off, and "1" turns on the two that
// start off.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadStartStateTest,
    ::testing::Values(StartCase{"MissingKeysGiveTheDefaults",
                                {},
                                {{122, 265, false, true, true, true, false, true}, {}}},
                      StartCase{"StoredPositionsAndHex",
                                {{"YPos", "-20"}, {"xPos", "$10"}},
                                {{-20, 16, false, true, true, true, false, true}, {}}},
                      StartCase{"BadPositionsReportedTopFirstWithDefaults",
                                {{"YPos", "12a"}, {"xPos", ""}},
                                {{122, 265, false, true, true, true, false, true}, {"12a", ""}}},
                      StartCase{"ZeroSwitchesOffOnlyTheThreeOnByDefault",
                                {{"Autocollapse", "0"},
                                 {"MVEnhanced", "0"},
                                 {"Topdeck", "0"},
                                 {"Popuphelp", "0"},
                                 {"Restoregame", "0"}},
                                {{122, 265, false, false, false, false, false, false}, {}}},
                      StartCase{"OneSwitchesOnAutocollapseAndTheOdds",
                                {{"Autocollapse", "1"}, {"MVEnhanced", "1"}, {"Oddsturns", "1"}},
                                {{122, 265, true, true, true, true, true, true}, {}}},
                      StartCase{"OtherValuesChangeNothing",
                                {{"Autocollapse", "yes"},
                                 {"MVEnhanced", "no"},
                                 {"Topdeck", "00"},
                                 {"Popuphelp", ""},
                                 {"Oddsturns", "true"}},
                                {{122, 265, false, true, true, true, false, true}, {}}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The Games window's place goes back as it was stored; anything else leaves it to the system.
TEST(ZorvelSettingsTest, TheGamesWindowPlaceReadsBackOnlyWhole) {
    testing::FakeSettings store;
    EXPECT_FALSE(settings::readGamesWindowPlace(store)) << "never closed";
    // Stored through the same list of values the program would write, so writing and reading are
    // checked against each other.
    store.writeTexts(settings::ZorvelSection,
                     settings::gamesWindowPlaceValues({-40, 30, 820, 600}));
    const auto place = settings::readGamesWindowPlace(store);
    // The lines below look into the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(place);
    EXPECT_EQ(place->left, -40);
    EXPECT_EQ(place->top, 30);
    EXPECT_EQ(place->width, 820);
    EXPECT_EQ(place->height, 600);
    // One bad value is enough to drop the whole place: a width of zero, a height that is no
    // number, an empty position. A negative position such as -40 is fine.
    for (const auto& [key, value] : {std::pair{"GamesWidth", "0"}, std::pair{"GamesHeight", "tall"},
                                     std::pair{"GamesXPos", ""}}) {
        // Each turn breaks a copy of the good store, so one key at a time is wrong.
        testing::FakeSettings broken = store;
        broken.writeText(settings::ZorvelSection, key, value);
        EXPECT_FALSE(settings::readGamesWindowPlace(broken)) << key << "=" << value;
    }
}

// The separator stays on, so a file name can be appended directly. A bare name has no folder and
// gives an empty string, not "./".
TEST(PathTextTest, FolderPartEndsInSeparator) {
    EXPECT_EQ(folderPart("/opt/zorvel/zorvel"), "/opt/zorvel/");
    EXPECT_EQ(folderPart("/deck.txt"), "/");
    EXPECT_EQ(folderPart("deck.txt"), "");
}

} // namespace
} // namespace zorvel::settings
