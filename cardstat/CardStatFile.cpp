#include "cardstat/CardStatFile.h"

#include "base/AsciiCase.h"
#include "base/Errors.h"

#include "base/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zorvel {
namespace {

constexpr std::int64_t RecordSize = static_cast<std::int64_t>(CardStatRecord::Size);
constexpr std::size_t FirstBlockRecords = 128;
constexpr std::size_t LargestBlockRecords = 4096;
constexpr off_t MaxStatisticsBytes = 256 * 1024 * 1024;

constexpr int FileNotFoundCode = 2;
constexpr int AccessDeniedCode = 5;
constexpr int ReadBeyondEndCode = 100;

[[noreturn]] void raiseSystemError(int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw InOutError(FileNotFoundCode, "File not found");
    if (error == EACCES || error == EPERM)
        throw InOutError(AccessDeniedCode, "File access denied");
    throw InOutError(error, "I/O error " + std::to_string(error));
}

// Opened without blocking and checked by what was opened: a pipe or a device in the file's
// place can neither stall the window nor stand in for the statistics.
FileDescriptor openForReading(const std::string& path, std::int64_t& size) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        raiseSystemError(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        raiseSystemError(errno);
    if (S_ISDIR(status.st_mode))
        raiseSystemError(EISDIR);
    if (!S_ISREG(status.st_mode))
        raiseSystemError(EINVAL);
    // No statistics file comes near this; a larger one is refused before it is read.
    if (status.st_size > MaxStatisticsBytes)
        raiseSystemError(EFBIG);
    size = status.st_size;
    return file;
}

// As many bytes as the file holds up to `wanted`, from `offset` on.
std::size_t readAt(int fd, unsigned char* into, off_t offset, std::size_t wanted) {
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t count =
            ::pread(fd, into + got, wanted - got, offset + static_cast<off_t>(got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            raiseSystemError(errno);
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}

bool nameMatches(const unsigned char* record, const std::string& name) {
    const std::size_t length = std::min<std::size_t>(record[0], CardStatRecord::Size - 1);
    return length == name.size() && std::memcmp(record + 1, name.data(), length) == 0;
}

} // namespace

bool CardStatFile::isAvailable(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

CardStatFile::Version CardStatFile::version() const {
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0)
        return {};
    return {status.st_size,
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::optional<bool> CardStatFile::scanRecords(const unsigned char* bytes, std::size_t count,
                                              std::int64_t& position, std::int64_t size,
                                              const std::string& name) {
    for (std::size_t at = 0; at + CardStatRecord::Size <= count; at += CardStatRecord::Size) {
        const unsigned char* record = bytes + at;
        ++position;
        if (nameMatches(record, name)) {
            CardStat = CardStatRecord::decode(record);
            LastFoundName = name;
            LastFoundPos = position;
            return true;
        }
        if (position * RecordSize >= size)
            return false;
    }
    return std::nullopt;
}

std::int64_t CardStatFile::startPosition(const std::string& name) const {
    return caselessLess(LastFoundName, name) ? LastFoundPos : 0;
}

bool CardStatFile::FindCardStat(const std::string& name) {
    std::int64_t size = 0;
    const FileDescriptor file = openForReading(path_, size);

    std::int64_t position = startPosition(name);
    if (position * RecordSize >= size)
        return false;
    off_t offset = static_cast<off_t>(position * RecordSize);

    if (block_.empty())
        block_.resize(LargestBlockRecords * CardStatRecord::Size);
    for (std::size_t blockRecords = FirstBlockRecords;;
         blockRecords = std::min(blockRecords * 2, LargestBlockRecords)) {
        const std::size_t wanted = blockRecords * CardStatRecord::Size;
        const std::size_t got = readAt(file.get(), block_.data(), offset, wanted);
        offset += static_cast<off_t>(got);
        if (const auto found = scanRecords(block_.data(), got, position, size, name))
            return *found;
        if (got < wanted)
            throw InOutError(ReadBeyondEndCode, "Read beyond end of file");
    }
}

CardStatFile::Contents CardStatFile::readContents() const {
    std::int64_t size = 0;
    const FileDescriptor file = openForReading(path_, size);
    Contents contents(static_cast<std::size_t>(size));
    contents.resize(readAt(file.get(), contents.data(), 0, contents.size()));
    return contents;
}

bool CardStatFile::FindCardStat(const std::string& name, const Contents& contents) {
    const auto size = static_cast<std::int64_t>(contents.size());
    std::int64_t position = startPosition(name);
    if (position * RecordSize >= size)
        return false;
    const auto offset = static_cast<std::size_t>(position * RecordSize);
    if (const auto found =
            scanRecords(contents.data() + offset, contents.size() - offset, position, size, name))
        return *found;
    throw InOutError(ReadBeyondEndCode, "Read beyond end of file");
}

namespace {

bool marksStartCard(const CardStatRecord& record) {
    return record.CardType == 'H' || (record.Flags & CardStatRecord::TopDeckFlag);
}

} // namespace

bool statisticsMarkStartCard(CardStatFile& file, const std::string& cardName) {
    return file.FindCardStat(cardName) && marksStartCard(file.CardStat);
}

bool statisticsMarkStartCard(CardStatFile& file, const CardStatFile::Contents& contents,
                             const std::string& cardName) {
    return file.FindCardStat(cardName, contents) && marksStartCard(file.CardStat);
}

} // namespace zorvel
