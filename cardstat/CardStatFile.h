#pragma once

#include "base/Files.h"
#include "cardstat/CardStatRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// The statistics file "CardStat.Dat": records of 112 bytes, looked up by card name. Every
// look-up opens the file anew, so a file changed or removed during the run is seen next time.
class CardStatFile {
public:
    static constexpr const char* FileName = "CardStat.Dat";

    explicit CardStatFile(std::string path) : path_(std::move(path)) {}

    // Enhanced mode needs a file, not a folder, at the path.
    static bool isAvailable(const std::string& path);

    // Finds the first record named exactly `name` at or after the start record; leaves it in
    // CardStat. Raises InOutError ("File not found", "File access denied", "Read beyond end of
    // file", "I/O error %d").
    bool FindCardStat(const std::string& name);

    // The whole file, read once for a run of look-ups such as an auto-draw over a deck; raises
    // as a look-up does.
    using Contents = std::vector<unsigned char>;
    Contents readContents() const;
    // FindCardStat in contents read before, with the same rule and the same errors.
    bool FindCardStat(const std::string& name, const Contents& contents);

    const std::string& path() const { return path_; }

    // What tells one version of the file from another: its size and its time of change.
    using Version = files::FileVersion;
    Version version() const;

    CardStatRecord CardStat;
    std::string LastFoundName;
    std::int64_t LastFoundPos = 0;

private:
    // Scans the records in `bytes`, counting `position` on: found, ended, or nothing yet.
    std::optional<bool> scanRecords(const unsigned char* bytes, std::size_t count,
                                    std::int64_t& position, std::int64_t size,
                                    const std::string& name);
    std::int64_t startPosition(const std::string& name) const;

    std::string path_;
    // Records are read in blocks that grow while a scan goes on: a look-up that continues
    // from the last card found usually needs only a few records, a full scan few reads.
    std::vector<unsigned char> block_;
};

// The statistics test of the auto-draw: an HQ or a card flagged to start the game drawn.
bool statisticsMarkStartCard(CardStatFile& file, const std::string& cardName);
bool statisticsMarkStartCard(CardStatFile& file, const CardStatFile::Contents& contents,
                             const std::string& cardName);

} // namespace zorvel
