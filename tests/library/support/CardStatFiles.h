/*
 * Builds card statistics for tests, from single records up to the bytes of a whole file.
 */
#pragma once

#include "cardstat/CardStatRecord.h"

#include <string>
#include <vector>

namespace zorvel::testing {

// Only the name and type vary; the costs are fixed at 1, 0 and 2, and the other fields keep the
// record's defaults.
inline CardStatRecord namedRecord(const std::string& name, char type = 'A') {
    CardStatRecord record;
    record.CardName = name;
    record.CardType = type;
    record.Cost1 = "1";
    record.Cost2 = "0";
    record.Cost3 = "2";
    return record;
}

inline std::string statisticsBytes(const std::vector<CardStatRecord>& records) {
    std::string bytes;
    for (const auto& record : records) {
        // Encoded records follow one another with no header or separator, and an empty list gives
        // no bytes.
        const auto encoded = record.encode();
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return bytes;
}

inline std::string statisticsOfNames(const std::vector<std::string>& names) {
    std::vector<CardStatRecord> records;
    for (const auto& name : names)
        records.push_back(namedRecord(name));
    return statisticsBytes(records);
}

} // namespace zorvel::testing
