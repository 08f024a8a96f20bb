#include "deck/DeckLoad.h"

#include "app/Errors.h"
#include "app/PathText.h"
#include "app/WrappingInt.h"
#include "app/ZorvelSettings.h"
#include "deck/DeckListReader.h"
#include "deck/DeckOperations.h"

namespace zorvel {

void mergeDeckList(DeckTracker& deck, std::string_view content) {
    deck.DeckTotal = 0;
    DeckListLines lines(content);
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty())
            throw ZorvelError("Empty line");
        const DeckLine card = tokenizeDeckLine(line);
        if (!card.count)
            throw ConversionError(std::string(line.substr(0, 64)));
        AdjustDeck(deck.FullDeck, card.name, *card.count);
        deck.DeckTotal = wrappingAdd(deck.DeckTotal, *card.count);
        deck.CardsLeft = deck.DeckTotal;
    }
    deck.CardsLeft = deck.DeckTotal;
}

bool loadChosenDeckList(DeckTracker& deck, const std::string& path, SettingsStore& settings,
                        BusyPointer& pointer, const std::function<void()>& drawTopDeck) {
    pointer.showHourglass();
    try {
        ClearDeck(deck.FullDeck);
        ClearDeck(deck.DeckList);
        settings.writeText(settings::DirectoriesSection, settings::DeckDirectoryKey,
                           folderPart(path));

        mergeDeckList(deck, readDeckListFile(path));

        CopyDeck(deck.FullDeck, deck.DeckList);
        ClearDeck(deck.AuditList);
        pointer.showNormal();
        drawTopDeck();
        return true;
    } catch (const std::exception&) {
        pointer.showNormal();
        return false;
    }
}

} // namespace zorvel
