// The one-instance channel on POSIX systems: a Unix socket in a private folder, taken in turns
// under a lock file.
#include "base/InstanceChannel.h"
#include "base/PosixDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

bool sendAll(int fd, std::string_view message) {
    while (!message.empty()) {
        const ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        message.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// A folder this user alone owns and reaches: not a link, the user's, mode 0700.
bool privateToUser(const std::string& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

} // namespace

struct InstanceChannel::Listener {
    PosixDescriptor socket;
    std::string path;
    // The socket file this program made (device and file number), to remove at the end.
    std::pair<std::uint64_t, std::uint64_t> file;
};

struct InstanceChannel::Incoming::Connection {
    PosixDescriptor socket;
};

std::string InstanceChannel::privateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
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
    const PosixDescriptor lock(
        ::open((folder + "/zorvel.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0)
        return Role::Alone;

    PosixDescriptor peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (peer.get() < 0)
        return Role::Alone;
    if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        // A stranger's program in the user's folder gets nothing, and is not replaced.
        if (!peerIsUser(peer.get()))
            return Role::Alone;
        const timeval limit{1, 0};
        ::setsockopt(peer.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        return sendAll(peer.get(), message) ? Role::HandedOver : Role::Alone;
    }
    // Only a socket that refused under the lock is one that nobody answers any more.
    if (errno == ECONNREFUSED)
        ::unlink(path.c_str());
    else if (errno != ENOENT)
        return Role::Alone;

    PosixDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0 ||
        ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return Role::Alone;
    ::chmod(path.c_str(), 0600);
    struct stat bound {};
    if (::listen(listener.get(), 8) != 0 || ::stat(path.c_str(), &bound) != 0) {
        ::unlink(path.c_str());
        return Role::Alone;
    }
    listener_ = std::make_unique<Listener>(Listener{
        std::move(listener),
        path,
        {static_cast<std::uint64_t>(bound.st_dev), static_cast<std::uint64_t>(bound.st_ino)}});
    return Role::Listening;
}

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel() {
    if (!listener_)
        return;
    // The socket goes with the program, unless another start has put its own in its place.
    struct stat there {};
    if (::stat(listener_->path.c_str(), &there) == 0 &&
        listener_->file == std::pair(static_cast<std::uint64_t>(there.st_dev),
                                     static_cast<std::uint64_t>(there.st_ino)))
        ::unlink(listener_->path.c_str());
}

InstanceChannel::WaitHandle InstanceChannel::waitHandle() const {
    return listener_ ? listener_->socket.get() : NoWaitHandle;
}

std::unique_ptr<InstanceChannel::Incoming> InstanceChannel::acceptFromUser() {
    if (!listener_)
        return nullptr;
    PosixDescriptor connection(
        ::accept4(listener_->socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.get() < 0 || !peerIsUser(connection.get()))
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
        received_.append(buffer, static_cast<std::size_t>(got));
        if (auto line = lineSoFar())
            return line;
    }
}

} // namespace zorvel
