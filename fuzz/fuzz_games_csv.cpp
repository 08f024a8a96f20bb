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
    std::vector<PlayedGame> games;
    try {
        games = readCsvText(text, "fuzz.csv");
    } catch (const RecordError&) {
        return 0;
    }
    const std::string again = csvText(games);
    if (csvText(readCsvText(again, "again.csv")) != again)
        std::abort();
    return 0;
}
