// Any bytes as "CardStat.Dat": every look-up and information line ends in a result or one of
// the look-up's errors, never in a crash or a read outside a record.
#include "base/Errors.h"
#include "cardstat/CardInfoLine.h"

#include "FuzzFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvel;
    const auto path = fuzz::writeInputFile("CardStat.Dat", data, size);
    CardStatFile statistics(path);
    DeckTracker deck;
    deck.CardsLeft = static_cast<std::int32_t>(size % 61) - 1;

    // Names from the file itself, so that look-ups find records and reach their fields.
    std::string names[3] = {"", "Citadel HQ", ""};
    if (size >= 1)
        names[0] = std::string(reinterpret_cast<const char*>(data) + 1,
                               std::min<std::size_t>(data[0], size - 1));
    if (size >= 2 * CardStatRecord::Size)
        names[2] = CardStatRecord::decodeName(data + 112);
    for (const auto& name : names) {
        const TDeck card(name, static_cast<std::int32_t>(size % 5) - 1);
        try {
            cardInformationLine(&card, deck, true, statistics);
            statisticsMarkStartCard(statistics, name);
        } catch (const ZorvelError&) {
        }
    }
    return 0;
}
