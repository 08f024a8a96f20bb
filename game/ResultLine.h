#pragma once

#include "record/RecordStatistics.h"

#include <string>
#include <vector>

namespace zorvel {

// What the information line says once a result is recorded: the whole sentence, then shorter
// wordings of it for a line too narrow for the sentence.
struct ResultLine {
    std::vector<std::string> wordings;
    const std::string& sentence() const { return wordings.front(); }
};

// The line for a result recorded, taken back or brought back: the result, against whom where
// the player said it (`opponent`, UTF-8), and the deck's games in the record as they stand now
// (`tally`); the opponent gives way before the count, and the shortest wording keeps the count or
// the change.
ResultLine resultLine(const record::Tally& tally, bool won, const std::string& opponent,
                      const std::string& change, const std::string& shortChange,
                      bool countInShortest);

} // namespace zorvel
