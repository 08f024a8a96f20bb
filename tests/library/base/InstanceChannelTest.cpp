// One running program per user: simultaneous starts take turns, strangers get nothing.
#include "base/InstanceChannel.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zorvel {
namespace {

constexpr uid_t Nobody = 65534;

std::string privateFolder(const testing::TempFolder& folder) {
    const std::string path = folder.path("run");
    std::filesystem::create_directory(path);
    ::chmod(path.c_str(), 0700);
    return path;
}

bool waitForConnection(InstanceChannel::WaitHandle socket) {
    pollfd waiting{static_cast<int>(socket), POLLIN, 0};
    return ::poll(&waiting, 1, 5000) == 1;
}

// The exit code of a start: 10 listened and received the other's message, 20 handed over,
// 30 ran alone, 40 listened and received nothing.
int startAndReport(const std::string& folder, int go) {
    char byte;
    if (::read(go, &byte, 1) != 1)
        return 50;
    InstanceChannel channel;
    switch (channel.start(folder, "/decks/mine.txt\n")) {
    case InstanceChannel::Role::HandedOver:
        return 20;
    case InstanceChannel::Role::Alone:
        return 30;
    case InstanceChannel::Role::Listening:
        break;
    }
    if (!waitForConnection(channel.waitHandle()))
        return 40;
    const auto incoming = channel.acceptFromUser();
    if (!incoming)
        return 40;
    for (int tries = 0; tries < 500; ++tries) {
        if (const auto read = incoming->readMore()) {
            incoming->answer();
            return *read == "/decks/mine.txt" ? 10 : 40;
        }
        ::usleep(10000);
    }
    return 40;
}

// Takes and answers messages for `seconds`, as a running program does; how many it took.
int serve(InstanceChannel& channel, int seconds) {
    int taken = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        pollfd waiting{static_cast<int>(channel.waitHandle()), POLLIN, 0};
        if (::poll(&waiting, 1, 50) != 1)
            continue;
        while (const auto incoming = channel.acceptFromUser()) {
            for (int tries = 0; tries < 200; ++tries) {
                if (const auto read = incoming->readMore()) {
                    if (*read) {
                        incoming->answer();
                        ++taken;
                    }
                    break;
                }
                ::usleep(5000);
            }
        }
    }
    return taken;
}

int exitCodeOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceChannelTest, TwoSimultaneousStartsGiveOneListener) {
    for (int round = 0; round < 5; ++round) {
        testing::TempFolder folder;
        const std::string run = privateFolder(folder);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> starts;
        for (int start = 0; start < 2; ++start) {
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(startAndReport(run, go[0]));
            starts.push_back(child);
        }
        // Both go at the same moment.
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        std::vector<int> results;
        for (pid_t child : starts) {
            int status = 0;
            ::waitpid(child, &status, 0);
            results.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        ::close(go[0]);
        ::close(go[1]);
        std::sort(results.begin(), results.end());
        EXPECT_EQ(results, (std::vector<int>{10, 20})) << "round " << round;
    }
}

TEST(InstanceChannelTest, TheSocketGoesWithTheProgram) {
    testing::TempFolder folder;
    const std::string run = privateFolder(folder);
    {
        InstanceChannel channel;
        ASSERT_EQ(channel.start(run, "\n"), InstanceChannel::Role::Listening);
        EXPECT_TRUE(std::filesystem::exists(run + "/zorvel.socket"));
    }
    EXPECT_FALSE(std::filesystem::exists(run + "/zorvel.socket"));
}

TEST(InstanceChannelTest, AStrangersMessageIsDropped) {
    if (!testing::runningAsRoot())
        GTEST_SKIP() << "needs root to connect as another user";
    testing::TempFolder folder;
    const std::string run = privateFolder(folder);
    InstanceChannel channel;
    ASSERT_EQ(channel.start(run, "\n"), InstanceChannel::Role::Listening);
    // Opened up, so that another user can reach the socket at all.
    ::chmod(folder.folder().c_str(), 0755);
    ::chmod(run.c_str(), 0755);
    ::chmod((run + "/zorvel.socket").c_str(), 0777);
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/zorvel.socket", run.c_str());
        const bool connected =
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // The listener may drop the connection before the message is out.
        [[maybe_unused]] const ssize_t sent = ::send(fd, "/etc/shadow\n", 12, MSG_NOSIGNAL);
        ::_exit(connected ? 0 : 1);
    }
    ASSERT_TRUE(waitForConnection(channel.waitHandle()));
    EXPECT_EQ(channel.acceptFromUser(), nullptr);
    int status = 0;
    ::waitpid(stranger, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the stranger could not connect";
}

TEST(InstanceChannelTest, AStrangersListenerGetsNothing) {
    if (!testing::runningAsRoot())
        GTEST_SKIP() << "needs root to listen as another user";
    testing::TempFolder folder;
    const std::string run = folder.path("run");
    std::filesystem::create_directory(run);
    ::chmod(folder.folder().c_str(), 0755);
    ::chmod(run.c_str(), 0777);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0)
            ::_exit(1);
        InstanceChannel channel;
        const bool listening = channel.start(run, "\n") == InstanceChannel::Role::Listening;
        ::chmod((run + "/zorvel.socket").c_str(), 0777);
        ::chmod((run + "/zorvel.lock").c_str(), 0666);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], listening ? "y" : "n", 1);
        const bool strangerArrived =
            waitForConnection(channel.waitHandle()) && channel.acceptFromUser() != nullptr;
        ::_exit(strangerArrived ? 1 : 0);
    }
    char listening = 0;
    ASSERT_EQ(::read(ready[0], &listening, 1), 1);
    ASSERT_EQ(listening, 'y');
    InstanceChannel channel;
    EXPECT_EQ(channel.start(run, "/home/me/deck.txt\n"), InstanceChannel::Role::Alone);
    int status = 0;
    ::waitpid(stranger, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Twelve starts against a program that stopped answering (stopped, as a debugger or a hung disk
// leaves it): the first to try takes the channel over, the other eleven hand their files to it,
// and none waits long.
TEST(InstanceChannelTest, StartsAgainstAFrozenProgramGiveOneNewListener) {
    testing::TempFolder folder;
    const std::string run = privateFolder(folder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t frozen = ::fork();
    if (frozen == 0) {
        InstanceChannel channel;
        const bool listening = channel.start(run, "\n") == InstanceChannel::Role::Listening;
        [[maybe_unused]] const ssize_t told = ::write(ready[1], listening ? "y" : "n", 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char listening = 0;
    ASSERT_EQ(::read(ready[0], &listening, 1), 1);
    ASSERT_EQ(listening, 'y');
    int stopped = 0;
    ASSERT_EQ(::waitpid(frozen, &stopped, WUNTRACED), frozen);
    ASSERT_TRUE(WIFSTOPPED(stopped));

    const auto began = std::chrono::steady_clock::now();
    std::vector<pid_t> starts;
    for (int start = 0; start < 12; ++start) {
        const pid_t child = ::fork();
        if (child == 0) {
            InstanceChannel channel;
            switch (channel.start(run, "/decks/mine.txt\n")) {
            case InstanceChannel::Role::HandedOver:
                ::_exit(20);
            case InstanceChannel::Role::Alone:
                ::_exit(30);
            case InstanceChannel::Role::Listening:
                ::_exit(100 + serve(channel, 8));
            }
        }
        starts.push_back(child);
    }
    std::vector<int> results;
    for (pid_t child : starts)
        results.push_back(exitCodeOf(child));
    const auto took = std::chrono::steady_clock::now() - began;
    ::kill(frozen, SIGKILL);
    ::waitpid(frozen, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    std::sort(results.begin(), results.end());
    std::vector<int> expected(11, 20);
    expected.push_back(111);
    EXPECT_EQ(results, expected) << "20: handed over and taken; 30: alone; 1NN: listened, took NN";
    // The listener serves for 8 s; the starts themselves are done within a few seconds.
    EXPECT_LT(took, std::chrono::seconds(12));
}

// A program on its way out closes the channel before it writes its settings: a start that
// connected just before goes on with a window of its own, at once, and takes the channel over.
TEST(InstanceChannelTest, AStartMeetingAProgramOnItsWayOutListensItself) {
    testing::TempFolder folder;
    const std::string run = privateFolder(folder);
    InstanceChannel leaving;
    ASSERT_EQ(leaving.start(run, "\n"), InstanceChannel::Role::Listening);
    std::thread closing([&leaving] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        leaving.close();
    });
    const auto began = std::chrono::steady_clock::now();
    InstanceChannel next;
    EXPECT_EQ(next.start(run, "/decks/mine.txt\n"), InstanceChannel::Role::Listening);
    closing.join();
    EXPECT_LT(std::chrono::steady_clock::now() - began,
              std::chrono::milliseconds(InstanceChannel::AnswerWaitMilliseconds));
    // Later starts find the new listener.
    const pid_t later = ::fork();
    if (later == 0) {
        InstanceChannel channel;
        ::_exit(channel.start(run, "/decks/other.txt\n") == InstanceChannel::Role::HandedOver ? 0
                                                                                              : 1);
    }
    EXPECT_EQ(serve(next, 1), 1);
    EXPECT_EQ(exitCodeOf(later), 0);
}

// A connection the program has no descriptor left for stays waiting, and the channel says so,
// so that the event loop stops watching it instead of finding it ready again at once; with a
// descriptor free again it is taken. In a process of its own, whose limit is lowered.
TEST(InstanceChannelTest, AConnectionWithoutADescriptorLeftWaitsAndIsSaidSo) {
    testing::TempFolder folder;
    const std::string run = privateFolder(folder);
    const pid_t program = ::fork();
    if (program == 0) {
        InstanceChannel channel;
        if (channel.start(run, "\n") != InstanceChannel::Role::Listening)
            ::_exit(1);
        const int start = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/zorvel.socket", run.c_str());
        if (::connect(start, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(2);
        // The limit at the lowest number free: no descriptor can be had.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit none{static_cast<rlim_t>(lowestFree), limit.rlim_max};
        if (::setrlimit(RLIMIT_NOFILE, &none) != 0)
            ::_exit(3);
        if (channel.acceptFromUser() != nullptr || !channel.outOfRoom())
            ::_exit(4);
        if (!waitForConnection(channel.waitHandle()))
            ::_exit(5);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        const auto taken = channel.acceptFromUser();
        ::_exit(taken != nullptr && !channel.outOfRoom() ? 0 : 6);
    }
    EXPECT_EQ(exitCodeOf(program), 0)
        << "1: not listening, 2: no connection, 3: no lower limit, 4: taken or not said, 5: no "
           "longer waiting, 6: not taken with room again";
}

// Without a runtime folder: a folder of the user's own under the temporary folder, made private,
// and refused when someone else could have laid it out.
TEST(InstanceChannelTest, TheFolderIsTheUsersAlone) {
    testing::TempFolder folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", folder.folder().c_str(), 1);
    const std::string own = folder.path("zorvel-" + std::to_string(::geteuid()));

    EXPECT_EQ(InstanceChannel::privateFolder(), own);
    struct stat status {};
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(own.c_str(), 0755);
    EXPECT_EQ(InstanceChannel::privateFolder(), "") << "a folder others can read";
    std::filesystem::remove(own);
    std::filesystem::create_directory(folder.path("elsewhere"));
    ::chmod(folder.path("elsewhere").c_str(), 0700);
    std::filesystem::create_directory_symlink(folder.path("elsewhere"), own);
    EXPECT_EQ(InstanceChannel::privateFolder(), "") << "a link";

    // A runtime folder others may write is passed over like one that is not there.
    std::filesystem::remove(own);
    std::filesystem::create_directory(folder.path("shared-runtime"));
    ::chmod(folder.path("shared-runtime").c_str(), 01777);
    ::setenv("XDG_RUNTIME_DIR", folder.path("shared-runtime").c_str(), 1);
    EXPECT_EQ(InstanceChannel::privateFolder(), own);
    ::chmod(folder.path("shared-runtime").c_str(), 0700);
    EXPECT_EQ(InstanceChannel::privateFolder(), folder.path("shared-runtime"));

    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
    if (!savedRuntime.empty())
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

} // namespace
} // namespace zorvel
