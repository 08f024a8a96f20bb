// A settings write that cannot complete changes nothing: every step of the write made to fail,
// and a real full file system.
#include "base/Errors.h"
#include "base/Files.h"
#include "settings/IniFile.h"
#include "settings/ZorvelSettings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#endif

namespace zorvel::settings {
namespace {

namespace fs = std::filesystem;
using Step = IniFile::WriteStep;

// A file other tools share: every byte of it must survive a failed write.
const std::string SharedFile = "; other tools\r\n[MORVANE]\r\nPath=C:\\x\r\n[ZORVEL]\r\nYPos=1\r\n";

// The names in a folder, so that a failure shows what was left behind.
std::vector<std::string> filesIn(const std::string& folder) {
    // Nothing here is caught: a folder that cannot be opened throws from the iterator and fails
    // the calling test.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted before a test compares
    // them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns the outcome of one write into text a test can compare: the message of the WriteError, or
// an empty string when the write went through. An exception of another type is not caught and
// fails the test.
std::string failureOf(IniFile& file, const std::string& value) {
    try {
        file.writeText("ZORVEL", "XPos", value);
    } catch (const WriteError& error) {
        return error.what();
    }
    return {};
}

struct FaultCase {
    const char* name;
    Step step;
    // Handed to failAt with the step. For CreateTemporary it decides what follows: ENOSPC ends the
    // write, while the access-denied code sends it on to the file itself.
    int error;
    bool inPlace; // the folder takes no new file, so the write goes to the file itself
};

class SettingsWriteFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Arms one fault, tries to add a key, then checks three things: the error names the file, the
// file's bytes are as before, and the folder holds nothing else.
TEST_P(SettingsWriteFaultTest, FailedStepLeavesTheFileByteForByte) {
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", SharedFile);
    IniFile file(path);
    // The in-place steps are reached only once creating a temporary has been refused, so those
    // cases arm two faults on the same IniFile and rely on both staying armed.
    if (GetParam().inPlace)
        file.failAt(Step::CreateTemporary, files::accessDeniedCode());
    file.failAt(GetParam().step, GetParam().error);
    // SharedFile has no XPos, so the write must add a whole line. A write that wrongly succeeded
    // would give an empty string here and fail the comparison.
    EXPECT_EQ(failureOf(file, "a value long enough to grow the file"),
              "Unable to write to " + path);
    EXPECT_EQ(testing::readFile(path), SharedFile);
    EXPECT_EQ(filesIn(folder.folder()), (std::vector<std::string>{"QUILLOX.INI"}))
        << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SettingsWriteFaultTest,
    ::testing::Values(FaultCase{"TemporaryNotCreated", Step::CreateTemporary, ENOSPC, false},
                      FaultCase{"TemporaryNotWritten", Step::WriteTemporary, 0, false},
                      FaultCase{"TemporaryNotSynced", Step::SyncTemporary, 0, false},
                      FaultCase{"ModeNotSet", Step::ModeTemporary, 0, false},
                      FaultCase{"NotRenamed", Step::Rename, 0, false},
                      FaultCase{"NoRoomInPlace", Step::ReserveInPlace, 0, true},
                      FaultCase{"NotWrittenInPlace", Step::WriteInPlace, 0, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(SettingsWriteTest, ExitKeysAreWrittenTogetherOrNotAtAll) {
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", SharedFile);
    IniFile failing(path);
    failing.failAt(Step::Rename);
    // The values stand in the order YPos, XPos, Autocollapse, MVEnhanced, Topdeck, Popuphelp,
    // Oddsturns, Restoregame, as the expected text below shows.
    EXPECT_THROW(settings::writeExitState(failing, {5, 6, true, false, false, true, false, true}),
                 WriteError);
    EXPECT_EQ(testing::readFile(path), SharedFile);
    // A fresh IniFile carries no armed fault, so the same state now goes through. YPos=1 is
    // replaced where it stands, and the seven keys the section lacked follow it.
    IniFile file(path);
    settings::writeExitState(file, {5, 6, true, false, false, true, false, true});
    EXPECT_EQ(testing::readFile(path),
              "; other tools\r\n[MORVANE]\r\nPath=C:\\x\r\n[ZORVEL]\r\nYPos=5\r\nXPos=6\r\n"
              "Autocollapse=1\r\nMVEnhanced=0\r\nTopdeck=0\r\nPopuphelp=1\r\nOddsturns="
              "0\r\nRestoregame=1\r\n");
}

TEST(SettingsWriteTest, FolderThatTakesNoNewFileIsWrittenInPlace) {
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", SharedFile);
    IniFile file(path);
    file.failAt(IniFile::WriteStep::CreateTemporary, files::accessDeniedCode());
    file.writeText("ZORVEL", "XPos", "30");
    // ZORVEL is the last section, so the new key lands at the very end, with the CRLF line ending
    // of the lines before it.
    EXPECT_EQ(testing::readFile(path), SharedFile + "XPos=30\r\n");
}

#ifndef _WIN32
TEST(SettingsWriteTest, NewCopyKeepsTheModeWithoutSetIdBits) {
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", SharedFile);
    ::chmod(path.c_str(), 06750);
    IniFile(path).writeText("ZORVEL", "XPos", "30");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // 06750 is set-user-ID and set-group-ID (06000) over 0750. The expected 0640 has lost both and
    // the execute bits too, while read and write stay as they were. The mask 07777 removes the
    // file type but keeps the set-ID bits in the comparison.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}
#endif

// Another program makes the file whenever it finds it missing, as another tool's first write
// does, and so takes the name in the middle of a replacement; a scanner opens every new file
// for a moment, which on Windows keeps it from being moved or deleted meanwhile. No write ever
// costs the settings, and no temporary is left behind.
TEST(SettingsWriteTest, AProgramMakingAMissingFileNeverCostsTheSettings) {
    testing::TempFolder folder;
    std::string kept = "round 0\n";
    const std::string path = folder.write("QUILLOX.INI", kept);
    std::atomic<bool> stop{false};
    // The check and the making are two steps, so the name can be taken again in between, by the
    // replacement under test.
    std::thread other([&] {
        while (!stop)
            if (!files::exists(path))
                files::createFileWhole(path, "another program's\n");
    });
    std::thread scanner([&] {
        while (!stop) {
            // With an error code, a folder that cannot be opened gives an empty loop. An exception
            // leaving the thread would end the whole test program.
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder.folder(), error)) {
                std::ifstream file(entry.path(), std::ios::binary);
                file.get();
            }
        }
    });
    // stop has to be set before the joins, or they would wait forever. Each way out of the test
    // after the threads start has to come through here, since destroying a thread that is still
    // joinable ends the program.
    const auto joinBoth = [&] {
        stop = true;
        other.join();
        scanner.join();
    };
    int failed = 0;
    for (int round = 1; round <= 3000; ++round) {
        const std::string content = "round " + std::to_string(round) + "\n";
        // A false result is allowed, but then the file must still hold the last content that was
        // written: if round 7 fails, "round 6" has to be read back.
        const bool written = files::replaceFile(path, content, files::Links::Refuse);
        if (written)
            kept = content;
        else
            ++failed;
        // Read after failed rounds as well. The other program's text found here would mean that
        // its file had taken the place of the settings.
        const std::string found = testing::readFile(path);
        if (found != kept) {
            // FAIL returns from the test at once, so the threads are joined first.
            joinBoth();
            FAIL() << "round " << round << (written ? "" : ", failed") << ": " << found;
        }
    }
    joinBoth();
    EXPECT_EQ(filesIn(folder.folder()), (std::vector<std::string>{"QUILLOX.INI"}))
        << "a temporary was left behind";
    // Under 30 of 3000 rounds, less than one in a hundred, may fail.
    EXPECT_LT(failed, 30) << "writes failed that should have been retried";
}

TEST(SettingsWriteTest, HardLinkedFileStaysShared) {
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", SharedFile);
    const std::string other = folder.path("linked.ini");
    fs::create_hard_link(testing::pathOf(path), testing::pathOf(other));
    if (fs::hard_link_count(testing::pathOf(path)) < 2)
        GTEST_SKIP() << "this system does not count a file's hard links (Wine does not)";
    // A renamed copy would put a new file under this name and leave the other name with the old
    // text. The write shows through linked.ini, and the count stays 2, only if the linked file
    // itself is written.
    IniFile(path).writeText("ZORVEL", "XPos", "30");
    EXPECT_EQ(testing::readFile(other), SharedFile + "XPos=30\r\n");
    EXPECT_EQ(fs::hard_link_count(path), 2u);
}

#ifndef _WIN32
// A small file system of its own, filled to the last block.
class FullDiskTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, but TearDown still runs; mounted is
    // therefore set only after the mount has succeeded.
    void SetUp() override {
        if (::mount("tmpfs", folder.folder().c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                         << "); the full-disk case needs root with mount rights";
        mounted = true;
        // Exactly one block: one more byte needs a new one.
        path = folder.write("QUILLOX.INI", SharedFile + std::string(4096 - SharedFile.size(), ';'));
        std::ofstream filler(folder.path("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        // Each block is flushed so that a full file system sets the stream's error state, which
        // ends the loop at the next write.
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }
    // Runs before the folder member is destroyed, so the mount is off the folder by then.
    // MNT_DETACH takes it off even if something in it is still open.
    void TearDown() override {
        if (mounted)
            ::umount2(folder.folder().c_str(), MNT_DETACH);
    }

    testing::TempFolder folder;
    bool mounted = false;
    std::string path;
};

// No fault is armed: the error comes from the file system itself. The filler holds the free
// blocks, so the new copy's data finds no room.
TEST_F(FullDiskTest, WriteThroughATemporaryFailsAndKeepsTheFile) {
    const std::string before = testing::readFile(path);
    IniFile file(path);
    EXPECT_EQ(failureOf(file, "30"), "Unable to write to " + path);
    EXPECT_EQ(testing::readFile(path), before);
    // Capitals sort before small letters, so QUILLOX.INI comes ahead of filler.
    EXPECT_EQ(filesIn(folder.folder()), (std::vector<std::string>{"QUILLOX.INI", "filler"}))
        << "a temporary file was left behind";
}

TEST_F(FullDiskTest, WriteInPlaceRefusesWhenTheRoomIsNotThere) {
    const std::string before = testing::readFile(path);
    IniFile file(path);
    // Only the way to the in-place write is forced; the lack of room is real. The file fills its
    // 4096-byte block exactly, so the added key needs a second one, and the refusal must come
    // before any byte changes.
    file.failAt(IniFile::WriteStep::CreateTemporary, files::accessDeniedCode());
    EXPECT_EQ(failureOf(file, "30"), "Unable to write to " + path);
    EXPECT_EQ(testing::readFile(path), before);
}

#endif

} // namespace
} // namespace zorvel::settings
