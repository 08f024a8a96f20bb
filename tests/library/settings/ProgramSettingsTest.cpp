/*
 * Checks which copy of the settings file is used: the one shared in the program folder or the
 * user's own. The fixture puts a shared file with another tool's section in place, and the tests
 * read and write through ProgramSettings. While the program folder is writable, changes go into
 * the shared file; once it is locked, they go to the user's copy, which starts from the shared
 * text if there is none yet. The last tests check where the user's folder lies.
 */
#include "settings/ProgramSettings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zorvel::settings {
namespace {

namespace fs = std::filesystem;

// Ends inside [ZORVEL], so a new key of that section is expected right after this text, with the
// other tool's lines unchanged before it.
const std::string OtherTools = "[MORVANE]\nPath=/opt/morvane\n[ZORVEL]\nYPos=40\n";

class ProgramSettingsTest : public ::testing::Test {
protected:
    std::string programFolder() const { return folder.folder() + "program/"; }
    std::string userFolder() const { return folder.folder() + "config/quillox/"; }
    void SetUp() override {
        fs::create_directories(programFolder());
        folder.write("program/QUILLOX.INI", OtherTools);
    }
    // The program folder as a system-wide install leaves it: nobody may add files to it.
    void lockProgramFolder() {
        fs::permissions(programFolder() + "QUILLOX.INI", fs::perms::owner_read);
        // The folder keeps its execute permission: without it the file inside couldn't be opened
        // even for reading.
        fs::permissions(programFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    }

    testing::TempFolder folder;
};

TEST_F(ProgramSettingsTest, WritableProgramFolderKeepsTheSharedFile) {
    ProgramSettings settings(programFolder(), userFolder());
    settings.writeText("ZORVEL", "XPos", "30");
    EXPECT_EQ(testing::readFile(programFolder() + "QUILLOX.INI"), OtherTools + "XPos=30\n");
    // No user folder may appear when the shared file could be written.
    EXPECT_FALSE(fs::exists(userFolder()));
    EXPECT_EQ(settings.path(), programFolder() + "QUILLOX.INI");
}

#ifndef _WIN32
TEST_F(ProgramSettingsTest, LockedFolderStartsAUserCopyFromTheSharedFile) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root writes every folder";
    // Locked before the settings are made, so they meet the lock from the start.
    lockProgramFolder();
    ProgramSettings settings(programFolder(), userFolder());
    // Before the first write there is no user copy, so this value comes from the shared file.
    EXPECT_EQ(settings.readText("ZORVEL", "YPos", ""), "40");
    settings.writeText("ZORVEL", "XPos", "30");
    EXPECT_EQ(testing::readFile(userFolder() + "QUILLOX.INI"), OtherTools + "XPos=30\n");
    EXPECT_EQ(testing::readFile(programFolder() + "QUILLOX.INI"), OtherTools);
    EXPECT_EQ(settings.readText("ZORVEL", "XPos", ""), "30");
    EXPECT_EQ(settings.path(), userFolder() + "QUILLOX.INI");
}
#endif

#ifndef _WIN32
TEST_F(ProgramSettingsTest, LockedFolderReadsTheUserCopyAlreadyThere) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root writes every folder";
    fs::create_directories(userFolder());
    // The value differs from the shared file's 40, so it tells which file was read.
    folder.write("config/quillox/QUILLOX.INI", "[ZORVEL]\nYPos=77\n");
    lockProgramFolder();
    ProgramSettings settings(programFolder(), userFolder());
    EXPECT_EQ(settings.readText("ZORVEL", "YPos", ""), "77");
    settings.writeText("ZORVEL", "YPos", "78");
    // A copy already there is changed, not started again: no [MORVANE] section comes over from the
    // shared file.
    EXPECT_EQ(testing::readFile(userFolder() + "QUILLOX.INI"), "[ZORVEL]\nYPos=78\n");
}
#endif

#ifndef _WIN32
TEST(UserSettingsFolderTest, FollowsXdgConfigHomeElseHome) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = config ? config : "";
    ::setenv("XDG_CONFIG_HOME", "/srv/cfg", 1);
    EXPECT_EQ(userSettingsFolder(), "/srv/cfg/quillox/");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/zoe", 1);
    // A relative XDG_CONFIG_HOME counts as unset, so the folder falls back to .config under HOME.
    EXPECT_EQ(userSettingsFolder(), "/home/zoe/.config/quillox/");
    // Unset and empty are different states, so a variable that wasn't set is removed rather than
    // set to an empty text.
    if (config)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
#endif

#ifdef _WIN32
// The roaming application data for the settings the tools share, the local one for the game.
TEST(UserSettingsFolderTest, KnownFoldersOfTheUser) {
    const std::string settings = userSettingsFolder();
    // Only the ending is compared, since what stands before it depends on the user's account.
    EXPECT_EQ(settings.substr(settings.size() - 9), "\\Quillox\\");
    const std::string game = userGameFile();
    EXPECT_EQ(game.substr(game.size() - 12), "\\Zorvel\\game");
}
#endif

} // namespace
} // namespace zorvel::settings
