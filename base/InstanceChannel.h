#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvel {

// One running program per user: the first start listens on a channel only this user can reach,
// later starts hand it one message and end. Both ends drop a peer of another user.
class InstanceChannel {
public:
    // The longest message taken; a longer one is dropped.
    static constexpr std::size_t MaxMessageBytes = 4097;

    // Where the channel lives: the user's runtime folder, else a folder of the user's own under
    // the temporary folder, made private and checked (the user's, private, no link). Empty when
    // neither can be had: the program then runs without the rule.
    static std::string privateFolder();

    enum class Role {
        // A running program took the message: this start should end.
        HandedOver,
        // This start is the one others hand their messages to.
        Listening,
        // No channel could be had, or a stranger holds it: this start runs on its own.
        Alone,
    };
    // Under a lock that makes simultaneous starts take turns: hands the message to a running
    // program, or else listens (a socket that refuses connections is what a crash left).
    Role start(const std::string& folder, std::string_view message);

    InstanceChannel() = default;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;
    ~InstanceChannel();

    // The listening socket, to watch for connections; below 0 when not listening.
    int listeningSocket() const { return listening_; }
    // A connection waiting to be taken, from this user only: a stranger's is closed unread.
    // Below 0 when there is none.
    int acceptFromUser() const;

    // One message read from a taken connection as it arrives, a line of at most MaxMessageBytes.
    class Incoming {
    public:
        explicit Incoming(int connection) : connection_(connection) {}
        Incoming(const Incoming&) = delete;
        Incoming& operator=(const Incoming&) = delete;
        ~Incoming();
        int connection() const { return connection_; }
        // Reads what has arrived. Nothing while the line is not complete; the line without its
        // end once it is; an empty optional inside when the connection broke or sent too much.
        std::optional<std::optional<std::string>> readMore();

    private:
        int connection_;
        std::string received_;
    };

private:
    int listening_ = -1;
    std::string socketPath_;
    // The socket file this program made (device and file number), to remove at the end.
    std::pair<std::uint64_t, std::uint64_t> socketFile_;
};

} // namespace zorvel
