#include "cardstat/StartCardTest.h"

namespace zorvel {

StartCardTest chooseStartCardTest(bool useStatistics, CardStatFile& statistics) {
    if (!useStatistics)
        return nameMarksHq;
    return [&statistics](const std::string& name) {
        return statisticsMarkStartCard(statistics, name);
    };
}

} // namespace zorvel
