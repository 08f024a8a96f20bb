// One running program per user session on Windows: a named pipe that only the user may open.
#include "base/InstanceChannel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <future>
#include <memory>
#include <utility>

namespace zorvel {
namespace {

// A pipe of the test's own, beside the user's real one.
std::string testPipe(const char* name) {
    return InstanceChannel::privateFolder() + "-test-" + name + "-" +
           std::to_string(::GetCurrentProcessId());
}

// What a listening channel receives (empty inside when it drops the message), waiting for it as
// the event loop would and answering what it takes; nothing when nothing comes.
// The connection is kept in `incoming`, as the program keeps it until the start has gone.
std::optional<std::optional<std::string>>
receive(InstanceChannel& channel, std::unique_ptr<InstanceChannel::Incoming>& incoming) {
    if (::WaitForSingleObject(reinterpret_cast<HANDLE>(channel.waitHandle()), 5000) !=
        WAIT_OBJECT_0)
        return std::nullopt;
    incoming = channel.acceptFromUser();
    if (!incoming)
        return std::nullopt;
    for (int tries = 0; tries < 50; ++tries) {
        if (::WaitForSingleObject(reinterpret_cast<HANDLE>(incoming->waitHandle()), 100) !=
            WAIT_OBJECT_0)
            continue;
        if (const auto read = incoming->readMore()) {
            if (*read)
                incoming->answer();
            return *read;
        }
    }
    return std::nullopt;
}

using Received = std::optional<std::optional<std::string>>;

// A second start on a thread of its own, as another program makes it, while the running
// channel receives: its role, and what the running one received.
std::pair<InstanceChannel::Role, Received>
startBeside(InstanceChannel& running, const std::string& pipe, const std::string& message) {
    InstanceChannel second;
    std::future<InstanceChannel::Role> role =
        std::async(std::launch::async, [&] { return second.start(pipe, message); });
    std::unique_ptr<InstanceChannel::Incoming> incoming;
    const Received received = receive(running, incoming);
    return {role.get(), received};
}

TEST(InstanceChannelWindowsTest, ThePipeIsTheUsersAndTheSessions) {
    const std::string name = InstanceChannel::privateFolder();
    ASSERT_EQ(name.rfind("\\\\.\\pipe\\Zorvel-S-1-", 0), 0u) << name;
    DWORD session = 0;
    ASSERT_TRUE(::ProcessIdToSessionId(::GetCurrentProcessId(), &session));
    EXPECT_EQ(name.substr(name.rfind('-') + 1), std::to_string(session));
}

TEST(InstanceChannelWindowsTest, ASecondStartHandsItsMessageOver) {
    const std::string pipe = testPipe("hand-over");
    InstanceChannel running;
    ASSERT_EQ(running.start(pipe, "\n"), InstanceChannel::Role::Listening);
    for (const std::string message :
         {"C:\\Decks\\Mine.txt", "", "C:\\Decks\\\xC3\x86r\xC3\xB8.txt"}) {
        const auto [role, received] = startBeside(running, pipe, message + "\n");
        EXPECT_EQ(role, InstanceChannel::Role::HandedOver);
        EXPECT_EQ(received, Received(message));
    }
}

TEST(InstanceChannelWindowsTest, TooLongAMessageIsDropped) {
    const std::string pipe = testPipe("too-long");
    InstanceChannel running;
    ASSERT_EQ(running.start(pipe, "\n"), InstanceChannel::Role::Listening);
    const auto [role, received] =
        startBeside(running, pipe, std::string(InstanceChannel::MaxMessageBytes + 10, 'a') + "\n");
    EXPECT_EQ(received, Received(std::in_place, std::nullopt)) << "dropped";
    EXPECT_EQ(role, InstanceChannel::Role::Listening) << "unanswered, the start runs its own";
}

TEST(InstanceChannelWindowsTest, OnlyTheUserMayOpenThePipe) {
    const std::string pipe = testPipe("access");
    InstanceChannel running;
    ASSERT_EQ(running.start(pipe, "\n"), InstanceChannel::Role::Listening);
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoA(pipe.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, &access, nullptr, &security),
              ERROR_SUCCESS);
    ASSERT_NE(access, nullptr) << "no access list: everyone may open it";
    HANDLE token = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    unsigned char user[256];
    DWORD size = sizeof user;
    ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, size, &size));
    ::CloseHandle(token);
    EXPECT_EQ(access->AceCount, 1);
    void* entry = nullptr;
    ASSERT_TRUE(::GetAce(access, 0, &entry));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_TRUE(::EqualSid(const_cast<DWORD*>(&allowed->SidStart),
                           reinterpret_cast<TOKEN_USER*>(user)->User.Sid));
    ::LocalFree(security);
}

TEST(InstanceChannelWindowsTest, ThePipeGoesWithTheProgram) {
    const std::string pipe = testPipe("goes");
    {
        InstanceChannel first;
        ASSERT_EQ(first.start(pipe, "\n"), InstanceChannel::Role::Listening);
    }
    InstanceChannel next;
    EXPECT_EQ(next.start(pipe, "\n"), InstanceChannel::Role::Listening);
}

// A program that no longer answers (frozen, or on its way out): a start runs its own within the
// answer's wait and takes the channel over; the next start hands its message to it.
TEST(InstanceChannelWindowsTest, AProgramThatDoesNotAnswerIsTakenOver) {
    const std::string pipe = testPipe("frozen");
    InstanceChannel frozen;
    ASSERT_EQ(frozen.start(pipe, "\n"), InstanceChannel::Role::Listening);
    const ULONGLONG began = ::GetTickCount64();
    InstanceChannel taker;
    EXPECT_EQ(taker.start(pipe, "C:\\Decks\\Mine.txt\n"), InstanceChannel::Role::Listening);
    EXPECT_LT(::GetTickCount64() - began, 4000u);
    const auto [role, received] = startBeside(taker, pipe, "C:\\Decks\\Other.txt\n");
    EXPECT_EQ(role, InstanceChannel::Role::HandedOver);
    EXPECT_EQ(received, Received(std::string("C:\\Decks\\Other.txt")));
}

// A program on its way out closes the channel first: a start then listens itself.
TEST(InstanceChannelWindowsTest, AClosedChannelIsFreeForTheNextStart) {
    const std::string pipe = testPipe("closed");
    InstanceChannel leaving;
    ASSERT_EQ(leaving.start(pipe, "\n"), InstanceChannel::Role::Listening);
    leaving.close();
    InstanceChannel next;
    EXPECT_EQ(next.start(pipe, "\n"), InstanceChannel::Role::Listening);
}

} // namespace
} // namespace zorvel
