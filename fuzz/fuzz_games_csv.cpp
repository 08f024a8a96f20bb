// Any bytes as a CSV file of games to import: refused, or games that write back to a text that
// reads as the same games.
#include "record/GameRecord.h"
#include "record/GamesCsv.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvel::record;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<CsvGame> games;
    try {
        for (CsvRow& row : readCsvText(text, "fuzz.csv"))
            games.push_back(std::move(row.game));
    } catch (const RecordError&) {
        return 0;
    }
    const std::string again = csvText(games);
    std::vector<CsvGame> second;
    for (CsvRow& row : readCsvText(again, "again.csv"))
        second.push_back(std::move(row.game));
    if (second != games || csvText(second) != again)
        std::abort();
    return 0;
}
