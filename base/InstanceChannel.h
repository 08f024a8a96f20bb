#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorvel {

// One running program per user: the first start listens on a channel only this user can reach,
// later starts hand it one message and end. Both ends drop a peer of another user.
class InstanceChannel {
public:
    // The longest message taken; a longer one is dropped.
    static constexpr std::size_t MaxMessageBytes = 4097;

    // What an event loop watches to learn that the channel has something: a descriptor that
    // turns readable on POSIX systems, an event that turns signalled on Windows.
    using WaitHandle = std::intptr_t;
    static constexpr WaitHandle NoWaitHandle = -1;

    // How long a start waits for the running program to take its message. A program that has
    // not taken it by then is frozen or on its way out: the start runs a window of its own and
    // takes the channel over, so that later starts hand over to it.
    static constexpr int AnswerWaitMilliseconds = 2000;
    // What the running program sends back once it has taken a message.
    static constexpr std::string_view Answer = "taken\n";
    // The most connections the running program holds at once; more wait until one goes.
    static constexpr int MaxHeldConnections = 16;
    // How long the running program holds a connection: a start sends its message at once and
    // goes when answered, and has given up after the answer's wait.
    static constexpr int HoldMilliseconds = AnswerWaitMilliseconds + 1000;
    // How soon to look again for a waiting connection that the system had no room for (no
    // descriptor or pipe left) while the program holds none.
    static constexpr int RetryMilliseconds = 1000;
    // How long a start waits for its turn among simultaneous starts.
    static constexpr int TurnWaitMilliseconds = 5000;

    // Where the channel lives. POSIX: the user's runtime folder, else a folder of the user's own
    // under the temporary folder; either only when private (the user's, mode 0700, no link).
    // Windows: the name of a pipe of this user and logon session. Empty when none can be had:
    // the program then runs without the rule.
    static std::string privateFolder();

    enum class Role {
        // A running program took the message and said so: this start should end.
        HandedOver,
        // This start is the one others hand their messages to (what a crash, a frozen program
        // or one on its way out left behind is taken over).
        Listening,
        // No channel could be had, or a stranger holds it: this start runs on its own.
        Alone,
    };
    // Simultaneous starts take turns: hands the message to a running program, or else listens.
    // Never waits longer than the turn and the answer together.
    Role start(const std::string& folder, std::string_view message);
    // Stops listening and removes the channel's name, so that a later start finds no program
    // here instead of one that will not answer.
    void close();

    InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;
    ~InstanceChannel();

    // A message as it arrives in pieces: a line of at most MaxMessageBytes, and nothing after it.
    class LineReader {
    public:
        // Takes the next bytes. Nothing while the line is not complete; the line without its
        // end once it is; an empty optional inside once it cannot be a message (too long, or
        // more after its end).
        std::optional<std::optional<std::string>> add(std::string_view bytes);

    private:
        std::string received_;
    };

    // One message read from a taken connection as it arrives.
    class Incoming {
    public:
        struct Connection;
        explicit Incoming(std::unique_ptr<Connection> connection);
        Incoming(const Incoming&) = delete;
        Incoming& operator=(const Incoming&) = delete;
        ~Incoming();
        // Turns ready when more has arrived, or the peer has gone.
        WaitHandle waitHandle() const;
        // Reads what has arrived. Nothing while the line is not complete; the line without its
        // end once it is; an empty optional inside when the connection broke or sent too much.
        std::optional<std::optional<std::string>> readMore();
        // Tells the start that its message was taken, so that it ends. The connection is then
        // kept until readMore tells that the start has gone.
        void answer();

    private:
        std::unique_ptr<Connection> connection_;
        LineReader line_;
    };

    // Turns ready when a connection is waiting; NoWaitHandle when not listening.
    WaitHandle waitHandle() const;
    // A connection waiting to be taken, from this user only: a stranger's is closed unread.
    // Null when there is none, or when the system has no room for one (see outOfRoom).
    std::unique_ptr<Incoming> acceptFromUser();
    // Whether the last acceptFromUser found no room for a connection (no descriptor or pipe
    // instance left): the wait handle may then stay ready, or never turn so, until a connection
    // held goes or a while has passed; the event loop looks again then instead of watching it.
    bool outOfRoom() const { return outOfRoom_; }

private:
    struct Listener;
    std::unique_ptr<Listener> listener_;
    bool outOfRoom_ = false;
};

} // namespace zorvel
