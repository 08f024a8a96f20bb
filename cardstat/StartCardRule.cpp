#include "cardstat/StartCardRule.h"

#include "base/Errors.h"

#include <memory>
#include <optional>

namespace zorvel {

StartCardRule chooseStartCardRule(bool useStatistics, CardStatFile& statistics) {
    if (!useStatistics)
        return nameMarksHq;
    // One auto-draw asks about every card of the deck: the file is read once, at the first
    // question, and asked from memory after that.
    auto contents = std::make_shared<std::optional<CardStatFile::Contents>>();
    return [&statistics, contents](const std::string& name) {
        try {
            if (!*contents)
                *contents = statistics.readContents();
            return statisticsMarkStartCard(statistics, **contents, name);
        } catch (const InOutError& error) {
            // Said of the file at fault: the deck being loaded or reset is not.
            throw InOutError(error.code(), std::string("The statistics file ") +
                                               CardStatFile::FileName +
                                               " cannot be read: " + error.what());
        }
    };
}

} // namespace zorvel
