#include "cardstat/CardStatFile.h"

#include "base/AsciiCase.h"
#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace zorvel {
namespace {

constexpr std::int64_t RecordSize = static_cast<std::int64_t>(CardStatRecord::Size);
constexpr std::size_t FirstBlockRecords = 128;
constexpr std::size_t LargestBlockRecords = 4096;

constexpr int FileNotFoundCode = 2;
constexpr int AccessDeniedCode = 5;
constexpr int ReadBeyondEndCode = 100;

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

[[noreturn]] void raiseSystemError(int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw InOutError(FileNotFoundCode, "File not found");
    if (error == EACCES || error == EPERM)
        throw InOutError(AccessDeniedCode, "File access denied");
    throw InOutError(error, "I/O error " + std::to_string(error));
}

FileHandle openForReading(const std::string& path) {
    errno = 0;
    FileHandle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        raiseSystemError(errno);
    // Reads go straight into the look-up's own blocks.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return file;
}

std::int64_t sizeOf(std::FILE* file) {
    errno = 0;
    if (std::fseek(file, 0, SEEK_END) != 0)
        raiseSystemError(errno);
    const long size = std::ftell(file);
    if (size < 0)
        raiseSystemError(errno);
    return size;
}

bool nameMatches(const unsigned char* record, const std::string& name) {
    const std::size_t length = std::min<std::size_t>(record[0], CardStatRecord::Size - 1);
    return length == name.size() && std::memcmp(record + 1, name.data(), length) == 0;
}

} // namespace

bool CardStatFile::isAvailable(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

bool CardStatFile::FindCardStat(const std::string& name) {
    FileHandle file = openForReading(path_);
    const std::int64_t size = sizeOf(file.get());

    std::int64_t position = caselessLess(LastFoundName, name) ? LastFoundPos : 0;
    if (position * RecordSize >= size)
        return false;
    errno = 0;
    if (std::fseek(file.get(), static_cast<long>(position * RecordSize), SEEK_SET) != 0)
        raiseSystemError(errno);

    if (block_.empty())
        block_.resize(LargestBlockRecords * CardStatRecord::Size);
    for (std::size_t blockRecords = FirstBlockRecords;;
         blockRecords = std::min(blockRecords * 2, LargestBlockRecords)) {
        const std::size_t wanted = blockRecords * CardStatRecord::Size;
        errno = 0;
        const std::size_t got = std::fread(block_.data(), 1, wanted, file.get());
        if (got < wanted && std::ferror(file.get()))
            raiseSystemError(errno);
        for (std::size_t offset = 0; offset + CardStatRecord::Size <= got;
             offset += CardStatRecord::Size) {
            const unsigned char* record = block_.data() + offset;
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
        if (got < wanted)
            throw InOutError(ReadBeyondEndCode, "Read beyond end of file");
    }
}

bool statisticsMarkStartCard(CardStatFile& file, const std::string& cardName) {
    return file.FindCardStat(cardName) &&
           (file.CardStat.CardType == 'H' || (file.CardStat.Flags & CardStatRecord::TopDeckFlag));
}

} // namespace zorvel
