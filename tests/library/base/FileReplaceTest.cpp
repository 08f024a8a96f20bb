// A shared file replaced by another user, through links, in sticky folders and on file systems
// that keep no room apart: the bytes change, and nothing else does.
#include "base/Files.h"
#include "settings/IniFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zorvel {
namespace {

namespace fs = std::filesystem;

// Ids that need no entry in the user database: the system's own daemon user and games group,
// and the unprivileged user and group.
constexpr uid_t Daemon = 1;
constexpr gid_t Games = 60;
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// The [OTHER] section stands for what other programs keep in the file. Setting XPos to 640 makes
// the text two bytes longer.
const std::string Shared = "[OTHER]\nKey=1\n[ZORVEL]\nXPos=1\n";

// Runs `write` as another user in a child process; true when it returned true there.
bool asUser(uid_t user, gid_t group, std::vector<gid_t> groups,
            const std::function<bool()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups go first and the user last, because a process that is no longer root may not
        // change its groups. The saved ids are set too, so root cannot be regained. The child
        // leaves by _exit, which runs none of the destructors and exit handlers copied from the
        // test process.
        const bool switched = ::setgroups(groups.size(), groups.data()) == 0 &&
                              ::setresgid(group, group, group) == 0 &&
                              ::setresuid(user, user, user) == 0;
        ::_exit(switched && write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Turns a refused write into false, so that a child process can pass it on as its exit status.
bool writeSettings(const std::string& path) {
    try {
        settings::IniFile(path).writeText("ZORVEL", "XPos", "640");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Looks at a link itself and not at its target, which the checks that a link is still a link
// depend on.
struct stat statusOf(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

// Needs root, as it gives files away. An ASSERT in here ends only this function; the caller goes
// on with the test marked as failed.
void make(const std::string& path, const std::string& content, uid_t owner, gid_t group,
          mode_t mode) {
    std::ofstream(path, std::ios::binary) << content;
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Older than a write under way could leave it.
void age(const std::string& path) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// One row of the table: layOut runs as root, the write runs as writer with its groups, and check
// runs as root again. A row with written set to false expects the write to be refused.
struct ReplaceCase {
    const char* name;
    // Lays out the folder as root; returns the path the writer writes.
    std::function<std::string(const testing::TempFolder&)> layOut;
    uid_t writer;
    gid_t writerGroup;
    std::vector<gid_t> writerGroups;
    bool written;
    // Checks what stands afterwards.
    std::function<void(const testing::TempFolder&)> check;
};

class FileReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(FileReplaceTest, TheBytesChangeAndNothingElse) {
    if (!testing::runningAsRoot())
        GTEST_SKIP() << "needs root to lay out other users' files and to write as another user";
    testing::TempFolder folder;
    // The writer is another user and must be able to pass through this folder, whatever mode the
    // umask left it.
    ASSERT_EQ(::chmod(folder.folder().c_str(), 0755), 0);
    const std::string path = GetParam().layOut(folder);
    EXPECT_EQ(asUser(GetParam().writer, GetParam().writerGroup, GetParam().writerGroups,
                     [&] { return writeSettings(path); }),
              GetParam().written);
    GetParam().check(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder.folder()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos)
            << "a temporary was left behind: " << entry.path();
}

const ReplaceCase ReplaceCases[] = {
    {"AnotherUsersFileKeepsItsOwnerGroupAndMode",
     [](const testing::TempFolder& folder) {
         // Nobody may add and rename files here through the Games group, yet cannot give a file to
         // Daemon. Putting a new file in place would therefore change the owner that the check
         // looks at.
         fs::create_directory(folder.path("shared"));
         ::chown(folder.path("shared").c_str(), 0, Games);
         ::chmod(folder.path("shared").c_str(), 0775);
         make(folder.path("shared/QUILLOX.INI"), Shared, Daemon, Games, 0660);
         return folder.path("shared/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {Games},
     true,
     [](const testing::TempFolder& folder) {
         const auto status = statusOf(folder.path("shared/QUILLOX.INI"));
         EXPECT_EQ(status.st_uid, Daemon);
         EXPECT_EQ(status.st_gid, Games);
         EXPECT_EQ(status.st_mode & 07777, 0660u);
         EXPECT_NE(testing::readFile(folder.path("shared/QUILLOX.INI")).find("XPos=640"),
                   std::string::npos);
     }},
    {"AGroupOfTheWritersKeepsTheFilesGroup",
     [](const testing::TempFolder& folder) {
         // The writer owns the file, but its main group is NoGroup, so a newly made file would not
         // normally belong to Games. An owner may set any group it is a member of, and Games is
         // among its extra ones.
         fs::create_directory(folder.path("shared"));
         ::chown(folder.path("shared").c_str(), Nobody, Games);
         ::chmod(folder.path("shared").c_str(), 0750);
         make(folder.path("shared/QUILLOX.INI"), Shared, Nobody, Games, 0640);
         return folder.path("shared/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {Games},
     true,
     [](const testing::TempFolder& folder) {
         const auto status = statusOf(folder.path("shared/QUILLOX.INI"));
         EXPECT_EQ(status.st_uid, Nobody);
         EXPECT_EQ(status.st_gid, Games);
         EXPECT_EQ(status.st_mode & 07777, 0640u);
     }},
    {"ALinkAnotherUserPlantedIsNotFollowed",
     [](const testing::TempFolder& folder) {
         fs::create_directory(folder.path("victim"));
         ::chown(folder.path("victim").c_str(), Nobody, NoGroup);
         // The writer owns this file, so plain permissions would let the write through. What
         // speaks against it is the link, which belongs to Daemon and stands in a folder open to
         // everyone.
         make(folder.path("victim/authorized_keys"), "ssh-ed25519 KEY\n", Nobody, NoGroup, 0600);
         fs::create_directory(folder.path("public"));
         ::chmod(folder.path("public").c_str(), 01777);
         fs::create_symlink(folder.path("victim/authorized_keys"),
                            folder.path("public/QUILLOX.INI"));
         ::lchown(folder.path("public/QUILLOX.INI").c_str(), Daemon, Games);
         return folder.path("public/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {},
     false,
     [](const testing::TempFolder& folder) {
         EXPECT_EQ(testing::readFile(folder.path("victim/authorized_keys")), "ssh-ed25519 KEY\n");
         EXPECT_TRUE(S_ISLNK(statusOf(folder.path("public/QUILLOX.INI")).st_mode));
     }},
    {"TheUsersOwnLinkIsFollowed",
     [](const testing::TempFolder& folder) {
         fs::create_directory(folder.path("home"));
         ::chown(folder.path("home").c_str(), Nobody, NoGroup);
         make(folder.path("home/settings.ini"), Shared, Nobody, NoGroup, 0644);
         fs::create_symlink("settings.ini", folder.path("home/QUILLOX.INI"));
         ::lchown(folder.path("home/QUILLOX.INI").c_str(), Nobody, NoGroup);
         return folder.path("home/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {},
     true,
     [](const testing::TempFolder& folder) {
         // Putting a file in the link's place would leave settings.ini with its old value, so both
         // the link and its target are checked.
         EXPECT_TRUE(S_ISLNK(statusOf(folder.path("home/QUILLOX.INI")).st_mode));
         EXPECT_NE(testing::readFile(folder.path("home/settings.ini")).find("XPos=640"),
                   std::string::npos);
     }},
    {"AnotherUsersWritableFileInAStickyFolderIsWritten",
     [](const testing::TempFolder& folder) {
         // In a sticky folder only root, the folder's owner or the file's owner may rename or
         // remove a file, so Nobody cannot put a new one over Daemon's. Mode 0666 still lets it
         // write into the existing one.
         fs::create_directory(folder.path("sticky"));
         ::chmod(folder.path("sticky").c_str(), 01777);
         make(folder.path("sticky/QUILLOX.INI"), Shared, Daemon, Games, 0666);
         return folder.path("sticky/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {},
     true,
     [](const testing::TempFolder& folder) {
         const auto status = statusOf(folder.path("sticky/QUILLOX.INI"));
         EXPECT_EQ(status.st_uid, Daemon);
         EXPECT_NE(testing::readFile(folder.path("sticky/QUILLOX.INI")).find("XPos=640"),
                   std::string::npos);
     }},
    {"AKilledRunsTemporaryIsRemoved",
     [](const testing::TempFolder& folder) {
         fs::create_directory(folder.path("own"));
         ::chown(folder.path("own").c_str(), Nobody, NoGroup);
         make(folder.path("own/QUILLOX.INI"), Shared, Nobody, NoGroup, 0644);
         // What a run killed halfway leaves: the file's name with a .tmp ending, and text that
         // breaks off. It has to be made old, or it would pass for a write under way.
         make(folder.path("own/QUILLOX.INI.tmp123456"), "[ZOR", Nobody, NoGroup, 0600);
         age(folder.path("own/QUILLOX.INI.tmp123456"));
         return folder.path("own/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {},
     true,
     [](const testing::TempFolder& folder) {
         EXPECT_FALSE(fs::exists(folder.path("own/QUILLOX.INI.tmp123456")));
     }},
    {"AHardLinkToAnotherFilePlantedInASharedFolderIsNotWritten",
     [](const testing::TempFolder& folder) {
         // Made as root here; where the kernel lets users link to others' files
         // (fs.protected_hardlinks=0), any member of the folder's group can.
         fs::create_directory(folder.path("victim"));
         ::chown(folder.path("victim").c_str(), Nobody, NoGroup);
         make(folder.path("victim/private"), "secret\n", Nobody, NoGroup, 0600);
         fs::create_directory(folder.path("shared"));
         ::chown(folder.path("shared").c_str(), 0, Games);
         ::chmod(folder.path("shared").c_str(), 0775);
         // Both names lead to the same inode with its owner and mode, so lstat shows a regular
         // file of the writer's own. The link count of 2 and the shared folder are what set it
         // apart.
         fs::create_hard_link(folder.path("victim/private"), folder.path("shared/QUILLOX.INI"));
         return folder.path("shared/QUILLOX.INI");
     },
     Nobody,
     NoGroup,
     {Games},
     false,
     [](const testing::TempFolder& folder) {
         EXPECT_EQ(testing::readFile(folder.path("victim/private")), "secret\n");
         // Asked here as root, so the answer must be no even for a user whom permissions do not
         // stop.
         EXPECT_FALSE(
             files::mayReplace(folder.path("shared/QUILLOX.INI"), files::Links::FollowTrusted));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceTest, ::testing::ValuesIn(ReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) {
                             return std::string(info.param.name);
                         });

// ramfs keeps no room apart (fallocate answers EOPNOTSUPP): a file that must grow in place gets
// its new end first.
TEST(FileReplaceInPlaceTest, GrowsInPlaceWhereNoRoomCanBeReserved) {
    if (!testing::runningAsRoot())
        GTEST_SKIP() << "needs root to mount a ramfs";
    testing::TempFolder folder;
    const std::string mount = folder.path("ramfs");
    fs::create_directory(mount);
    if (::mount("ramfs", mount.c_str(), "ramfs", 0, nullptr) != 0)
        GTEST_SKIP() << "this machine refuses to mount a ramfs here";
    const std::string path = mount + "/QUILLOX.INI";
    std::ofstream(path) << Shared;
    // Shared through a hard link, so it is written in place.
    ASSERT_EQ(::link(path.c_str(), (mount + "/other-tool.ini").c_str()), 0);
    // The result and the bytes are kept until after the unmount, because a ramfs loses its
    // contents with it and TempFolder cannot remove a folder that is still a mount point.
    const bool written = writeSettings(path);
    // Read through the second name: had the write put a new file under the first, this one would
    // still hold XPos=1.
    const std::string content = testing::readFile(mount + "/other-tool.ini");
    ::umount(mount.c_str());
    EXPECT_TRUE(written);
    EXPECT_EQ(content, "[OTHER]\nKey=1\n[ZORVEL]\nXPos=640\n");
}

// Another process of the same user writes the file at the same moment (a Zorvel on its way out
// beside a new one): the temporary it holds is not taken from it.
TEST(FileReplaceTemporariesTest, AnotherWritesTemporaryIsLeftAlone) {
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", Shared);
    // Made old enough to be cleared away, so its lock alone has to protect it. The other temporary
    // has no lock and is spared for its age alone.
    const std::string inFlight = folder.write("QUILLOX.INI.tmp42", "[ZOR");
    age(inFlight);
    const int writer = ::open(inFlight.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // The lock belongs to the open file description, so another open of the file meets it even
    // within this process. That lets one process play both writers, and a read-only descriptor is
    // enough for it.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const std::string fresh = folder.write("QUILLOX.INI.tmp43", "[ZOR");
    EXPECT_TRUE(writeSettings(path));
    EXPECT_TRUE(fs::exists(inFlight)) << "a temporary held by its writer";
    EXPECT_TRUE(fs::exists(fresh)) << "a temporary younger than any killed run's";
    ::close(writer);
    // Closing the descriptor let go of the lock, and the next write does the clearing.
    EXPECT_TRUE(writeSettings(path));
    EXPECT_FALSE(fs::exists(inFlight)) << "let go, it is a killed run's";
}

// An access list grants another user what the mode does not: a replacement keeps it.
TEST(FileReplaceAttributesTest, AnAccessListStaysWithTheFile) {
    if (std::system("command -v setfacl >/dev/null && command -v getfacl >/dev/null") != 0)
        GTEST_SKIP() << "needs setfacl and getfacl (Debian's acl package)";
    testing::TempFolder folder;
    const std::string path = folder.write("QUILLOX.INI", Shared);
    const std::string quoted = "'" + path + "'";
    if (std::system(("setfacl -m u:65534:rw " + quoted + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system keeps no access lists";
    // Taken after setfacl, which can change the mode: with an access list the group bits show its
    // mask.
    const auto before = statusOf(path);
    EXPECT_TRUE(writeSettings(path));
    EXPECT_NE(testing::readFile(path).find("XPos=640"), std::string::npos);
    // getfacl -n prints ids as numbers, and grep -x wants the whole line. A right cut down by the
    // mask gets a remark on the same line and so fails too.
    EXPECT_EQ(
        std::system(("getfacl -cn " + quoted + " 2>/dev/null | grep -qx 'user:65534:rw-'").c_str()),
        0)
        << "the access list was lost";
    EXPECT_EQ(statusOf(path).st_mode, before.st_mode);
}

// Other tools read the shared file at any moment and know nothing of recoveries: a writer killed
// at any step of a write in place leaves a file that reads as the old settings or the new ones.
struct KilledWriteCase {
    const char* name;
    std::string before;
    std::string value;
    std::string after;
};

class KilledInPlaceWriteTest : public ::testing::TestWithParam<KilledWriteCase> {};

// Drops empty lines and ends the last line with a newline, so a file padded with newlines in
// mid-write compares equal to the settings it holds.
std::string withoutBlankLines(const std::string& text) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline makes find return npos, which min turns into the end of
        // the text; at then moves past it and the loop ends.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at)
            result.append(text, at, end - at).append(1, '\n');
        at = end + 1;
    }
    return result;
}

TEST_P(KilledInPlaceWriteTest, EveryStepLeavesTheOldOrTheNewSettings) {
    // A trial run: strace passes on the exit status of the program it runs, so anything but 0
    // means it is absent or may not trace.
    if (std::system("strace -qq -o /dev/null -e inject=getpid:retval=1 true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace and inject faults here (Debian's strace package, and "
                        "ptrace allowed)";
    const std::string& after = GetParam().after;
    int kills = 0;
    for (const char* call : {"pwrite64", "fsync", "ftruncate"}) {
        // Kills the writer at its first call of this kind, then at the second in a new run, and so
        // on until it makes fewer calls than when and completes. With two fsync calls, runs 1 and
        // 2 are killed and run 3 ends the loop.
        for (int when = 1;; ++when) {
            testing::TempFolder folder;
            const std::string path = folder.write("QUILLOX.INI", GetParam().before);
            // A second name keeps the write in place.
            fs::create_hard_link(path, folder.path("other-tool.ini"));
            // A sanitized build's leak check cannot run under a tracer.
            const std::string command =
                "exec strace -f -qq -o /dev/null -E ASAN_OPTIONS=detect_leaks=0 -e inject=" +
                std::string(call) + ":signal=SIGKILL:when=" + std::to_string(when) + " " +
                ZORVEL_WRITE_SETTINGS + " '" + path + "' ZORVEL XPos " + GetParam().value;
            // exec puts strace in the shell's place, and strace ends by the same signal as the
            // program it traced, so a killed writer does not look like a normal exit.
            const int status = std::system(command.c_str());
            const std::string read = withoutBlankLines(testing::readFile(path));
            // Blank lines are forgiven only here; a completed write is compared byte for byte
            // below.
            EXPECT_TRUE(read == withoutBlankLines(GetParam().before) ||
                        read == withoutBlankLines(after))
                << "killed at " << call << " #" << when << ", the file reads:\n"
                << testing::readFile(path);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                EXPECT_EQ(testing::readFile(path), after) << "completed, at " << call;
                break;
            }
            ++kills;
            // Also stops a writer that fails by itself each time, which would otherwise keep the
            // loop going for ever.
            ASSERT_LT(when, 20) << "the writer never completed past " << call;
        }
    }
    // A kind of call the writer does not make completes at once without a kill, so the kills are
    // counted over all three kinds together.
    EXPECT_GE(kills, 2) << "too few steps were killed to mean anything";
}

// The three ways a length can change: five bytes more, eight fewer, and none. In the second, Top=1
// stands after the value and has to move up.
const KilledWriteCase KilledWriteCases[] = {
    {"Grows", "[OTHER]\nKey=1\n[ZORVEL]\nXPos=1\n", "640000",
     "[OTHER]\nKey=1\n[ZORVEL]\nXPos=640000\n"},
    {"Shrinks", "[OTHER]\nKey=1\n[ZORVEL]\nXPos=123456789\nTop=1\n", "1",
     "[OTHER]\nKey=1\n[ZORVEL]\nXPos=1\nTop=1\n"},
    {"KeepsItsLength", "[OTHER]\nKey=1\n[ZORVEL]\nXPos=123\n", "640",
     "[OTHER]\nKey=1\n[ZORVEL]\nXPos=640\n"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, KilledInPlaceWriteTest, ::testing::ValuesIn(KilledWriteCases),
                         [](const ::testing::TestParamInfo<KilledWriteCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zorvel
