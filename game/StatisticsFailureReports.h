#pragma once

#include "cardstat/CardStatFile.h"

#include <optional>
#include <set>
#include <string>

namespace zorvel {

// Which failures of the statistics file the player was told of: a failure of the file as a
// whole once for each version of the file, a failure of one card's record once for each card in
// each version. After that the information line says nothing of them.
class StatisticsFailureReports {
public:
    // True the first time the failure is met: it is news, to be reported.
    bool fileFailureIsNews(const CardStatFile::Version& file) {
        if (reportedFile_ == file)
            return false;
        reportedFile_ = file;
        return true;
    }
    bool cardFailureIsNews(const CardStatFile::Version& file, const std::string& card) {
        if (cardsFile_ != file) {
            cards_.clear();
            cardsFile_ = file;
        }
        return cards_.insert(card).second;
    }

private:
    std::optional<CardStatFile::Version> reportedFile_;
    CardStatFile::Version cardsFile_;
    std::set<std::string> cards_;
};

} // namespace zorvel
