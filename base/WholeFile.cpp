/*
 * Reads a file into memory through one descriptor, from the open and the checks to the last read.
 * Each failure returns at once with no content and a phrase for the user; success leaves the
 * phrase empty.
 */
#include "base/WholeFile.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace zorvel {
namespace {

std::string inMegabytes(std::uint64_t bytes) {
    // Rounds down, so a bound of 1.5 MB is reported as "1 MB".
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

} // namespace

WholeFile readWholeFile(const std::string& path, std::uint64_t maxBytes) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return {std::nullopt, "cannot be opened (" + std::string(std::strerror(errno)) + ")"};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return {std::nullopt, "cannot be read (" + std::string(std::strerror(errno)) + ")"};
    if (!S_ISREG(status.st_mode))
        return {std::nullopt, "is not a regular file"};
    // Refuses an oversized file before memory is reserved for it.
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes)
        return {std::nullopt, "is larger than " + inMegabytes(maxBytes)};

    std::string content;
    // The size only spares reallocations; the loop reads until read returns 0, whatever size was
    // reported.
    content.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            // A signal arrived before any byte was read, so the read is simply repeated.
            if (errno == EINTR)
                continue;
            return {std::nullopt, "cannot be read (" + std::string(std::strerror(errno)) + ")"};
        }
        content.append(buffer, static_cast<size_t>(got));
        // A file that grows while it is read is held to the same bound.
        if (content.size() > maxBytes)
            return {std::nullopt, "is larger than " + inMegabytes(maxBytes)};
    }
    return {std::move(content), {}};
}

} // namespace zorvel
