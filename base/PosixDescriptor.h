#pragma once

// For the POSIX branches of base/ alone.
#include <unistd.h>
#include <utility>

namespace zorvel {

// An open descriptor, closed once whatever way its use ends.
class PosixDescriptor {
public:
    explicit PosixDescriptor(int fd = -1) : fd_(fd) {}
    PosixDescriptor(PosixDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    PosixDescriptor(const PosixDescriptor&) = delete;
    PosixDescriptor& operator=(const PosixDescriptor&) = delete;
    PosixDescriptor& operator=(PosixDescriptor&&) = delete;
    ~PosixDescriptor() { close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over: it is no longer closed here.
    int release() { return std::exchange(fd_, -1); }
    // False when closing reports an error, which for a written file may be a lost write.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

} // namespace zorvel
