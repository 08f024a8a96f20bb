/*
 * Looks cards up by name in the fixed-size records of the statistics file, either straight from
 * disk or in contents read beforehand. Both look-ups pick a start record with startPosition, hand
 * bytes to scanRecords and turn its undecided result into more reading or an error. A hit updates
 * CardStat, LastFoundName and LastFoundPos together, and the next look-up uses the last two to
 * continue from there. A miss leaves all three as they were.
 */
#include "cardstat/CardStatFile.h"

#include "base/AsciiCase.h"
#include "base/Errors.h"
#include "base/Files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zorvel {
namespace {

constexpr std::int64_t RecordSize = static_cast<std::int64_t>(CardStatRecord::Size);
constexpr std::size_t FirstBlockRecords = 128;
constexpr std::size_t LargestBlockRecords = 4096;
constexpr std::uint64_t MaxStatisticsBytes = 256 * 1024 * 1024;

constexpr int FileNotFoundCode = 2;
constexpr int AccessDeniedCode = 5;
constexpr int ReadBeyondEndCode = 100;

[[noreturn]] void raiseSystemError(int error) {
    if (files::isNotFound(error))
        throw InOutError(FileNotFoundCode, "File not found");
    if (files::isAccessDenied(error))
        throw InOutError(AccessDeniedCode, "File access denied");
    throw InOutError(error, "I/O error " + std::to_string(error));
}

// Checked by what was opened: a pipe or a device in the file's place can neither stall the
// window nor stand in for the statistics.
std::unique_ptr<files::ReadFile> openForReading(const std::string& path) {
    auto file = std::make_unique<files::ReadFile>(path);
    if (file->error() != 0)
        raiseSystemError(file->error());
    // No statistics file comes near this; a larger one is refused before it is read.
    if (file->size() > MaxStatisticsBytes)
        raiseSystemError(files::fileTooLargeCode());
    return file;
}

// As many bytes as the file holds up to `wanted`, from `offset` on.
std::size_t readAt(const files::ReadFile& file, unsigned char* into, std::int64_t offset,
                   std::size_t wanted) {
    int error = 0;
    const auto got = file.readAt(into, static_cast<std::uint64_t>(offset), wanted, error);
    if (!got)
        raiseSystemError(error);
    return *got;
}

bool nameMatches(const unsigned char* record, const std::string& name) {
    // The length byte is capped at 111 so that the comparison stays inside the record. The bytes
    // must match exactly, case included, although startPosition orders names without regard to
    // case.
    const std::size_t length = std::min<std::size_t>(record[0], CardStatRecord::Size - 1);
    return length == name.size() && std::memcmp(record + 1, name.data(), length) == 0;
}

} // namespace

bool CardStatFile::isAvailable(const std::string& path) {
    return files::isRegularFile(path);
}

CardStatFile::Version CardStatFile::version() const {
    return files::versionOf(path_);
}

std::optional<bool> CardStatFile::scanRecords(const unsigned char* bytes, std::size_t count,
                                              std::int64_t& position, std::int64_t size,
                                              const std::string& name) {
    for (std::size_t at = 0; at + CardStatRecord::Size <= count; at += CardStatRecord::Size) {
        const unsigned char* record = bytes + at;
        // Counted before the comparison, so a hit at index 4 stores 5, the index of the record
        // after it.
        ++position;
        if (nameMatches(record, name)) {
            CardStat = CardStatRecord::decode(record);
            LastFoundName = name;
            LastFoundPos = position;
            return true;
        }
        // Ends the search only after a whole last record: 224 bytes end after the second one,
        // while 300 bytes leave 76 over, too few for a record, and the result stays undecided.
        if (position * RecordSize >= size)
            return false;
    }
    return std::nullopt;
}

std::int64_t CardStatFile::startPosition(const std::string& name) const {
    // A name sorting after the last one found is searched for only behind it, which relies on the
    // file being in caseless name order; the same or an earlier name starts again at record 0.
    return caselessLess(LastFoundName, name) ? LastFoundPos : 0;
}

bool CardStatFile::FindCardStat(const std::string& name) {
    const auto file = openForReading(path_);
    const auto size = static_cast<std::int64_t>(file->size());

    std::int64_t position = startPosition(name);
    // Also covers an empty file, which counts as not found rather than as an error.
    if (position * RecordSize >= size)
        return false;
    std::int64_t offset = position * RecordSize;

    if (block_.empty())
        block_.resize(LargestBlockRecords * CardStatRecord::Size);
    for (std::size_t blockRecords = FirstBlockRecords;;
         blockRecords = std::min(blockRecords * 2, LargestBlockRecords)) {
        const std::size_t wanted = blockRecords * CardStatRecord::Size;
        const std::size_t got = readAt(*file, block_.data(), offset, wanted);
        offset += static_cast<std::int64_t>(got);
        if (const auto found = scanRecords(block_.data(), got, position, size, name))
            return *found;
        if (got < wanted)
            throw InOutError(ReadBeyondEndCode, "Read beyond end of file");
    }
}

CardStatFile::Contents CardStatFile::readContents() const {
    const auto file = openForReading(path_);
    Contents contents(static_cast<std::size_t>(file->size()));
    // Shrinks to what was read, in case the file became shorter after its size was taken.
    contents.resize(readAt(*file, contents.data(), 0, contents.size()));
    return contents;
}

bool CardStatFile::FindCardStat(const std::string& name, const Contents& contents) {
    const auto size = static_cast<std::int64_t>(contents.size());
    std::int64_t position = startPosition(name);
    if (position * RecordSize >= size)
        return false;
    const auto offset = static_cast<std::size_t>(position * RecordSize);
    // All remaining bytes go in one pass, so an undecided result can only mean an incomplete last
    // record.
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
    // The find must succeed first: after a miss CardStat may still hold an earlier card's record.
    return file.FindCardStat(cardName) && marksStartCard(file.CardStat);
}

bool statisticsMarkStartCard(CardStatFile& file, const CardStatFile::Contents& contents,
                             const std::string& cardName) {
    return file.FindCardStat(cardName, contents) && marksStartCard(file.CardStat);
}

} // namespace zorvel
