// The one-instance channel on POSIX systems: a Unix socket in a private folder, taken in turns
// under a lock file.
#include "base/InstanceChannel.h"
#include "base/PosixDescriptor.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace zorvel {
namespace {

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool peerIsUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

using Clock = std::chrono::steady_clock;

// The milliseconds left until `deadline`, for poll: none once it has passed.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on the socket until the deadline.
bool ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd waiting{fd, events, 0};
        const int result = ::poll(&waiting, 1, millisecondsUntil(deadline));
        if (result < 0 && errno == EINTR)
            continue;
        return result == 1;
    }
}

// The message sent on a socket that does not block, and the answer read back, before the
// deadline.
bool handOver(int fd, std::string_view message, Clock::time_point deadline) {
    while (!message.empty()) {
        const ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (errno != EINTR && !ready(fd, POLLOUT, deadline))
                return false;
            continue;
        }
        if (sent <= 0)
            return false;
        message.remove_prefix(static_cast<std::size_t>(sent));
    }
    std::string answer;
    char buffer[16];
    while (answer.size() < sizeof buffer) {
        if (!ready(fd, POLLIN, deadline))
            return false;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A program that closes without an answer is on its way out.
        if (got <= 0)
            return false;
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.find('\n') != std::string::npos)
            return answer == InstanceChannel::Answer;
    }
    return false;
}

// The lock taken within the wait, or not at all: a start never waits on a program that holds
// it and does not let go.
bool lockWithin(int fd, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A folder this user alone owns and reaches: not a link, the user's, mode 0700.
bool privateToUser(const std::string& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

// The lock file beside the socket, for turns among starts and the program's own end.
PosixDescriptor openLock(const std::string& folder) {
    return PosixDescriptor(
        ::open((folder + "/zorvel.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
}

} // namespace

struct InstanceChannel::Listener {
    PosixDescriptor socket;
    std::string folder;
    std::string path;
    // The socket file this program made, held so that its file number cannot pass to another
    // file while the program looks: to remove it at the end, and only it.
    PosixDescriptor file;
};

struct InstanceChannel::Incoming::Connection {
    PosixDescriptor socket;
};

std::string InstanceChannel::privateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && privateToUser(runtime))
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string folder = base + "/zorvel-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return privateToUser(folder) ? folder : std::string();
}

InstanceChannel::Role InstanceChannel::start(const std::string& folder, std::string_view message) {
    if (folder.empty())
        return Role::Alone;
    const std::string path = folder + "/zorvel.socket";
    const auto address = addressOf(path);
    if (!address)
        return Role::Alone;
    const PosixDescriptor lock = openLock(folder);
    if (lock.get() < 0 || !lockWithin(lock.get(), std::chrono::milliseconds(TurnWaitMilliseconds)))
        return Role::Alone;

    PosixDescriptor peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (peer.get() < 0)
        return Role::Alone;
    if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        // A stranger's program in the user's folder gets nothing, and is not replaced.
        if (!peerIsUser(peer.get()))
            return Role::Alone;
        if (handOver(peer.get(), message,
                     Clock::now() + std::chrono::milliseconds(AnswerWaitMilliseconds)))
            return Role::HandedOver;
    } else if (errno != ECONNREFUSED && errno != EAGAIN && errno != ENOENT) {
        return Role::Alone;
    }
    // Taken over: a socket refused under the lock (nobody answers there any more), one whose
    // waiting connections nobody takes, or a program that did not take the message in time
    // (frozen, or on its way out).
    ::unlink(path.c_str());

    PosixDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0 ||
        ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return Role::Alone;
    ::chmod(path.c_str(), 0600);
    PosixDescriptor bound(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (::listen(listener.get(), SOMAXCONN) != 0 || !bound) {
        ::unlink(path.c_str());
        return Role::Alone;
    }
    listener_ =
        std::make_unique<Listener>(Listener{std::move(listener), folder, path, std::move(bound)});
    return Role::Listening;
}

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel() {
    close();
}

void InstanceChannel::close() {
    if (!listener_)
        return;
    // Closed first: a start waiting for an answer learns at once that none will come, and takes
    // the channel over under the lock it holds.
    listener_->socket.close();
    // The name goes with the program, unless another start has put its own in its place: under
    // the lock, so that none does between the look and the removal.
    const PosixDescriptor lock = openLock(listener_->folder);
    const bool turn =
        lock.get() >= 0 && lockWithin(lock.get(), std::chrono::milliseconds(TurnWaitMilliseconds));
    struct stat there {};
    struct stat made {};
    if (turn && ::stat(listener_->path.c_str(), &there) == 0 &&
        ::fstat(listener_->file.get(), &made) == 0 && there.st_dev == made.st_dev &&
        there.st_ino == made.st_ino)
        ::unlink(listener_->path.c_str());
    listener_.reset();
}

InstanceChannel::WaitHandle InstanceChannel::waitHandle() const {
    return listener_ ? listener_->socket.get() : NoWaitHandle;
}

std::unique_ptr<InstanceChannel::Incoming> InstanceChannel::acceptFromUser() {
    outOfRoom_ = false;
    if (!listener_)
        return nullptr;
    PosixDescriptor connection(
        ::accept4(listener_->socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.get() < 0) {
        // The connection stays in the queue, and the socket stays readable.
        outOfRoom_ = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
        return nullptr;
    }
    if (!peerIsUser(connection.get()))
        return nullptr;
    return std::make_unique<Incoming>(
        std::make_unique<Incoming::Connection>(Incoming::Connection{std::move(connection)}));
}

InstanceChannel::Incoming::Incoming(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

InstanceChannel::Incoming::~Incoming() = default;

InstanceChannel::WaitHandle InstanceChannel::Incoming::waitHandle() const {
    return connection_->socket.get();
}

void InstanceChannel::Incoming::answer() {
    // A few bytes into an empty socket: they never wait.
    [[maybe_unused]] const ssize_t sent = ::send(connection_->socket.get(), Answer.data(),
                                                 Answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::optional<std::optional<std::string>> InstanceChannel::Incoming::readMore() {
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::recv(connection_->socket.get(), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return std::nullopt;
        if (got <= 0)
            return std::optional<std::string>();
        if (auto line = line_.add(std::string_view(buffer, static_cast<std::size_t>(got))))
            return line;
    }
}

} // namespace zorvel
