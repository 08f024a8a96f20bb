#include "deck/DeckLoad.h"

#include "base/Errors.h"
#include "base/WrappingInt.h"
#include "deck/AutoDraw.h"
#include "deck/DeckListReader.h"
#include "deck/DeckOperations.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zorvel {

namespace {

// The full deck while a file is read: a list may hold hundreds of thousands of lines whose
// cards come and go, which rows shifting at every deletion would make quadratic.
class DeckTally {
public:
    // What AdjustDeck does to a row list, kept in order of creation.
    void adjust(std::string_view name, std::int32_t delta) {
        const auto found = live_.find(name);
        if (found == live_.end()) {
            if (delta > 0) {
                cards_.push_back(Card{std::string(name), delta, true});
                live_.emplace(cards_.back().name, cards_.size() - 1);
            }
            return;
        }
        Card& card = cards_[found->second];
        card.count = wrappingAdd(card.count, delta);
        if (card.count == 0) {
            card.live = false;
            live_.erase(found);
        }
    }

    void fill(RowList& fullDeck) {
        std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> rows;
        rows.reserve(live_.size());
        for (Card& card : cards_) {
            if (!card.live)
                continue;
            std::string text = rowText(card.name, card.count);
            rows.emplace_back(std::move(text),
                              std::make_unique<TDeck>(std::move(card.name), card.count));
        }
        fullDeck.addAll(std::move(rows));
    }

private:
    struct Card {
        std::string name;
        std::int32_t count;
        bool live;
    };
    std::deque<Card> cards_; // stable, so the index may view the names
    std::unordered_map<std::string_view, size_t> live_;
};

} // namespace

void mergeDeckList(DeckTracker& deck, std::string_view content) {
    deck.DeckTotal = 0;
    DeckTally tally;
    try {
        DeckListLines lines(content);
        std::string_view line;
        while (lines.next(line)) {
            if (line.empty())
                throw ZorvelError("Empty line");
            const DeckLine card = tokenizeDeckLine(line);
            if (!card.count)
                throw ConversionError(std::string(line.substr(0, 64)));
            tally.adjust(card.name, *card.count);
            deck.DeckTotal = wrappingAdd(deck.DeckTotal, *card.count);
            deck.CardsLeft = deck.DeckTotal;
        }
    } catch (...) {
        tally.fill(deck.FullDeck);
        throw;
    }
    tally.fill(deck.FullDeck);
    deck.CardsLeft = deck.DeckTotal;
}

bool loadChosenDeckList(DeckTracker& deck, const std::string& path, BusyPointer& pointer,
                        const StartCardTest& isStartCard) {
    pointer.showHourglass();
    try {
        ClearDeck(deck.FullDeck);
        ClearDeck(deck.DeckList);

        mergeDeckList(deck, readDeckListFile(path));

        CopyDeck(deck.FullDeck, deck.DeckList);
        ClearDeck(deck.AuditList);
        pointer.showNormal();
        DrawTopDeck(deck, isStartCard);
        return true;
    } catch (const std::exception&) {
        pointer.showNormal();
        return false;
    }
}

} // namespace zorvel
