/*
 * Runs the settings file's reader and writer against real files in a temporary folder. Most tests
 * put a file in place, write keys one at a time through IniFile and compare the whole file's
 * bytes, so a line changed by accident shows as clearly as the one meant. A read that finds no key
 * gives the caller's default, while a write that can't be done throws WriteError and leaves an
 * existing file's bytes alone. Tests of symbolic links and of files held by another program are
 * compiled only where they apply.
 */
#include "settings/IniFile.h"
#include "base/Errors.h"
#include "base/Files.h"

#include "HeldFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#ifdef _WIN32
#include <windows.h>
#endif

namespace zorvel::settings {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

class IniFileTest : public ::testing::Test {
protected:
    // The file is on disk before the IniFile is made; tests that want it missing build the IniFile
    // from folder.path instead.
    IniFile fileWith(const std::string& content) {
        return IniFile(folder.write("QUILLOX.INI", content));
    }
    testing::TempFolder folder;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesDefault) {
    IniFile missing(folder.path("QUILLOX.INI"));
    EXPECT_EQ(missing.readText("ZORVEL", "YPos", "122"), "122");
    // Reading alone must not create the file.
    EXPECT_FALSE(fs::exists(folder.path("QUILLOX.INI")));
    // YPos is there, but under [OTHER]: a lookup that ignored sections would give 5 instead of the
    // default 122.
    auto file = fileWith("[OTHER]\nYPos=5\n[ZORVEL]\nXPos=7\n");
    EXPECT_EQ(file.readText("ZORVEL", "YPos", "122"), "122");
    EXPECT_EQ(file.readText("NOPE", "XPos", "265"), "265");
}

TEST_F(IniFileTest, ReadingRules) {
    // Names match whatever their case and the spaces around them, so "[ zorvel ]" answers to
    // ZORVEL and "ypos" to YPos, whose value is trimmed to -20.
    auto file = fileWith("  [ zorvel ]  \r\n"
                         "  ypos =  -20  \r\n"
                         "Empty=\r\n"
                         "Double=\"  quoted  \"\r\n"
                         "Single='1'\r\n"
                         "Mixed=\"1'\r\n"
                         "Lone=\"\r\n"
                         "Inner=a=b\r\n"
                         "Tabbed=\t1\t\r\n"
                         "Dup=first\r\n"
                         "Dup=second\r\n"
                         "Long=" +
                         std::string(3000, 'v') +
                         "\r\n"
                         "[ZORVEL]\r\n"
                         "Later=hidden\r\n");
    // One matching pair of quotes comes off after trimming, which keeps the spaces inside it; a
    // mixed pair or a lone quote stays. The value starts after the first equals sign, so Inner is
    // "a=b". Of Long's 3000 characters 2047 come back. Later stands in a second section of the
    // same name, which is not searched, so it gives the default.
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"YPos", "-20"},          {"Empty", ""},
        {"Double", "  quoted  "}, {"Single", "1"},
        {"Mixed", "\"1'"},        {"Lone", "\""},
        {"Inner", "a=b"},         {"Tabbed", "1"},
        {"Dup", "first"},         {"Long", std::string(2047, 'v')},
        {"Later", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file.readText("ZORVEL", c.key, "default"), c.value) << c.key;
}

TEST_F(IniFileTest, FirstRunWritesThePartsShape) {
    // No file exists yet: the first write has to make both the file and its section, and later
    // keys follow in the order written.
    IniFile file(folder.path("QUILLOX.INI"));
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"YPos", "122"},
                                                          {"XPos", "265"},
                                                          {"Autocollapse", "0"},
                                                          {"MVEnhanced", "1"},
                                                          {"Topdeck", "1"},
                                                          {"Popuphelp", "1"}})
        file.writeText("ZORVEL", key, value);
    file.writeText("DIRECTORIES", "Deck Directory", "/home/player/Decks/");
    // A new file ends its lines as the system's own profile functions would.
    const std::string ending(files::nativeLineEnding());
    // Built line by line because the ending differs between platforms. No blank line is expected
    // before the second section.
    std::string expected;
    for (const char* line :
         {"[ZORVEL]", "YPos=122", "XPos=265", "Autocollapse=0", "MVEnhanced=1", "Topdeck=1",
          "Popuphelp=1", "[DIRECTORIES]", "Deck Directory=/home/player/Decks/"})
        expected += line + ending;
    EXPECT_EQ(readFile(file.path()), expected);
}

// A user's folder with letters beyond ASCII, and one deeper than the 260 characters that old
// Windows calls stop at.
TEST_F(IniFileTest, FoldersBeyondAsciiAndDeepFoldersWork) {
    // The size counts UTF-8 bytes. From 10 bytes, each round adds 24, so the loop stops after 13
    // rounds at 322, past 260 even before the temporary folder's own path is put in front.
    std::string deep = "Zo\xC3\xAB/Decks";
    while (deep.size() < 300)
        deep += "/A folder of a long name";
    for (const std::string& where : {std::string("Zo\xC3\xAB/\xC3\x86r\xC3\xB8"), deep}) {
        // On Windows a std::string given straight to std::filesystem is read in the system's code
        // page, where these UTF-8 bytes could name another folder; hence pathOf.
        fs::create_directories(testing::pathOf(folder.path(where)));
        IniFile file(folder.path(where + "/QUILLOX.INI"));
        file.writeText("DIRECTORIES", "Deck Directory", "C:\\users\\Zo\xC3\xAB\\Decks\\");
        file.writeText("ZORVEL", "XPos", "40");
        EXPECT_EQ(file.readText("ZORVEL", "XPos", ""), "40") << where;
        EXPECT_EQ(file.readText("DIRECTORIES", "Deck Directory", ""),
                  "C:\\users\\Zo\xC3\xAB\\Decks\\");
    }
}

TEST_F(IniFileTest, OtherProgramsLinesStayByteForByte) {
    const std::string before = "; shared by the Quillox tools\r\n"
                               "[MORVANE]\r\n"
                               "  Odd  =  spacing ;kept\r\n"
                               "\r\n"
                               "[ZORVEL]\r\n"
                               "xPos=10\r\n"
                               "Keep=me\r\n"
                               "\r\n"
                               "[LATER]\r\n"
                               "Tail=no line break";
    auto file = fileWith(before);
    // Finds "xPos" despite the case and replaces only its value: the key keeps the spelling
    // already in the file.
    file.writeText("ZORVEL", "XPos", "300");
    // A new key goes below the section's last line of text, before the blank line that parts it
    // from [LATER], so it lands under "Keep=me".
    file.writeText("ZORVEL", "YPos", "-5");
    // The last line has no line break, so one must be added first, or the new section's header
    // would run on into Tail's value.
    file.writeText("DIRECTORIES", "Deck Directory", "/d/");
    EXPECT_EQ(readFile(file.path()), "; shared by the Quillox tools\r\n"
                                     "[MORVANE]\r\n"
                                     "  Odd  =  spacing ;kept\r\n"
                                     "\r\n"
                                     "[ZORVEL]\r\n"
                                     "xPos=300\r\n"
                                     "Keep=me\r\n"
                                     "YPos=-5\r\n"
                                     "\r\n"
                                     "[LATER]\r\n"
                                     "Tail=no line break\r\n"
                                     "[DIRECTORIES]\r\n"
                                     "Deck Directory=/d/\r\n");
}

TEST_F(IniFileTest, LineFeedFileGetsLineFeeds) {
    auto file = fileWith("[A]\nk=v\n");
    // The ending follows the file, not the platform: on Windows too, the added lines must not
    // bring in carriage returns.
    file.writeText("B", "k", "w");
    EXPECT_EQ(readFile(file.path()), "[A]\nk=v\n[B]\nk=w\n");
}

TEST_F(IniFileTest, DuplicateKeysAndSectionsTouchOnlyTheFirst) {
    auto file = fileWith("[Z]\nk=1\nk=2\n[Z]\nk=3\n");
    file.writeText("Z", "K", "9");
    EXPECT_EQ(readFile(file.path()), "[Z]\nk=9\nk=2\n[Z]\nk=3\n");
    // Reading picks the same first key that the write changed; otherwise a saved value would seem
    // lost.
    EXPECT_EQ(file.readText("z", "k", ""), "9");
}

TEST_F(IniFileTest, WrittenValueReadsBack) {
    auto file = fileWith("");
    file.writeText("ZORVEL", "YPos", "$7A");
    EXPECT_EQ(file.readText("ZORVEL", "YPOS", ""), "$7A");
}

#ifndef _WIN32
TEST_F(IniFileTest, WriteKeepsPermissions) {
    auto file = fileWith("[Z]\nk=1\n");
    // Read and write for the owner, read for the group: under the usual umask a new file would
    // also be readable by others, so a replacement that didn't carry the permissions over would
    // show.
    fs::permissions(file.path(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    file.writeText("Z", "k", "2");
    EXPECT_EQ(fs::status(file.path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

TEST_F(IniFileTest, FolderInPlaceOfFileFailsWithFullPath) {
    // A folder can't be opened for writing even by root, so this test needs no skip.
    fs::create_directory(folder.path("QUILLOX.INI"));
    IniFile file(folder.path("QUILLOX.INI"));
    try {
        file.writeText("ZORVEL", "YPos", "1");
        FAIL();
    } catch (const WriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + folder.path("QUILLOX.INI"));
    }
    // Reading meets the same folder but doesn't throw; it gives the default.
    EXPECT_EQ(file.readText("ZORVEL", "YPos", "122"), "122");
}

TEST_F(IniFileTest, LineBreakInValueIsRefused) {
    auto file = fileWith("[Z]\n");
    // Written as it stands, this value would become three lines, the second opening a section of
    // its own. It must be refused before the file is touched.
    EXPECT_THROW(file.writeText("Z", "k", "a\n[EVIL]\nx=1"), WriteError);
    EXPECT_EQ(readFile(file.path()), "[Z]\n");
}

TEST_F(IniFileTest, ReadOnlyFileIsLeftAsItWas) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root writes read-only files";
    auto file = fileWith("[Z]\nk=1\n");
    fs::permissions(file.path(), fs::perms::owner_read);
    // The folder is still writable, so replacing the file by a renamed new one could succeed; the
    // file's own read-only mark has to be respected all the same.
    EXPECT_THROW(file.writeText("Z", "k", "2"), WriteError);
    EXPECT_EQ(readFile(file.path()), "[Z]\nk=1\n");
}

#ifndef _WIN32
TEST_F(IniFileTest, LockedFolderStillAllowsWritingTheFileInPlace) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root creates files in any folder";
    auto file = fileWith("[Z]\nk=1\n");
    // Without write permission on the folder no new file can be made beside the old one, which
    // leaves writing into the existing file as the only way.
    fs::permissions(folder.path(""), fs::perms::owner_read | fs::perms::owner_exec);
    file.writeText("Z", "k", "22");
    EXPECT_EQ(readFile(file.path()), "[Z]\nk=22\n");
    // Here there is no file to write into and none can be created, so the write must fail.
    IniFile missing(folder.path("OTHER.INI"));
    EXPECT_THROW(missing.writeText("Z", "k", "1"), WriteError);
}
#endif

#ifndef _WIN32
TEST_F(IniFileTest, WritesThroughASymbolicLink) {
    const auto target = folder.write("real.ini", "[Z]\nk=1\n");
    fs::create_symlink(target, folder.path("QUILLOX.INI"));
    IniFile file(folder.path("QUILLOX.INI"));
    file.writeText("Z", "k", "2");
    // Renaming a new file over the link would leave a plain file here and the old value in the
    // target.
    EXPECT_TRUE(fs::is_symlink(folder.path("QUILLOX.INI")));
    EXPECT_EQ(readFile(target), "[Z]\nk=2\n");
}
#endif

#ifdef _WIN32
// Another program holds the file open and shares it with no one: the write waits a second for
// it, then fails with the usual message and leaves the file as it was.
TEST_F(IniFileTest, AFileHeldWithoutSharingIsReportedAfterASecond) {
    auto file = fileWith("[Z]\r\nk=1\r\n");
    {
        // Held only within this block: its end releases the file for the write that must succeed
        // below.
        const testing::HeldFile held(file.path(), folder.path("held"));
        ASSERT_TRUE(held.held()) << "the other program did not take the file";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(file.writeText("Z", "k", "2"), WriteError);
        // A little under the full second, to allow for coarse timers.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    }
    EXPECT_EQ(readFile(file.path()), "[Z]\r\nk=1\r\n");
    // The same IniFile works again once the file is free: the failed write leaves nothing behind
    // in it.
    file.writeText("Z", "k", "2");
    EXPECT_EQ(readFile(file.path()), "[Z]\r\nk=2\r\n");
}
#endif

} // namespace
} // namespace zorvel::settings
