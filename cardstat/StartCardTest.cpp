#include "cardstat/StartCardTest.h"

#include <memory>
#include <optional>

namespace zorvel {

StartCardTest chooseStartCardTest(bool useStatistics, CardStatFile& statistics) {
    if (!useStatistics)
        return nameMarksHq;
    // One auto-draw asks about every card of the deck: the file is read once, at the first
    // question, and asked from memory after that.
    auto contents = std::make_shared<std::optional<CardStatFile::Contents>>();
    return [&statistics, contents](const std::string& name) {
        if (!*contents)
            *contents = statistics.readContents();
        return statisticsMarkStartCard(statistics, **contents, name);
    };
}

} // namespace zorvel
