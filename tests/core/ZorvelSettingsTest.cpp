/*
 * Pins down what is stored on exit, which option values count as a switch, and how the folder is
 * cut from a path. Saving runs against a fake store that records the order of writes. A variant of
 * it starts failing after a given number, which shows that the first failure ends the save.
 */
#include "app/ZorvelSettings.h"
#include "app/PathText.h"

#include "FakeSettings.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

TEST(ZorvelSettingsTest, ExitWritesSixKeysInOrder) {
    testing::FakeSettings store;
    settings::writeExitState(store, {-20, 300, true, false, false, true});
    EXPECT_EQ(store.writes, (std::vector<std::string>{"YPos", "XPos", "Autocollapse", "MVEnhanced",
                                                      "Topdeck", "Popuphelp"}));
    // The inner parentheses keep the macro from splitting its argument at the comma in the braces.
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
        // With 2 allowed, the count is 2, then 1, then 0 when tested, so the third write is the
        // first to fail.
        failWrites = allowed_-- <= 0;
        FakeSettings::writeText(section, key, value);
    }

private:
    int allowed_;
};

TEST(ZorvelSettingsTest, KeysAfterAFailedWriteAreNotAttempted) {
    FailingAfter store(2);
    EXPECT_THROW(settings::writeExitState(store, {1, 2, false, true, true, true}), WriteError);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"YPos", "XPos"}));
}

TEST(ZorvelSettingsTest, OptionValuesCompareExactly) {
    EXPECT_TRUE(settings::switchesOn("1"));
    for (const char* value : {"01", "yes", "true", " 1", ""})
        EXPECT_FALSE(settings::switchesOn(value)) << value;
    EXPECT_TRUE(settings::switchesOff("0"));
    for (const char* value : {"false", "no", "off", "00", ""})
        EXPECT_FALSE(settings::switchesOff(value)) << value;
}

TEST(PathTextTest, FolderPartEndsInSeparator) {
    // The last slash stays, so a file name can be appended directly.
    EXPECT_EQ(folderPart("/opt/zorvel/zorvel"), "/opt/zorvel/");
    EXPECT_EQ(folderPart("/deck.txt"), "/");
    EXPECT_EQ(folderPart("deck.txt"), "");
}

} // namespace
} // namespace zorvel
