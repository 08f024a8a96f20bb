/*
 * Turns the text of a deck list, from a file or pasted, into a complete deck and exchanges it for
 * the one in play. Both entry points pass a reading function to one shared routine, which turns
 * DeckListError and memory failure into a message. Below it the bytes are checked against the size
 * limit, decoded and tallied line by line, then the rows are built in one go and the start-of-game
 * cards drawn. This happens in a separate deck and the exchange comes last.
 */
#include "deck/DeckLoad.h"

#include "base/Errors.h"
#include "base/WrappingInt.h"
#include "deck/AutoDraw.h"
#include "deck/DeckListReader.h"
#include "deck/DeckRows.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zorvel {

namespace {

// 10000 as "10,000".
std::string groupedNumber(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // The position is signed and runs from the right: 1234567 gets commas at 4 and then 1, while a
    // two-digit number starts at -1 and gets none.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// The full deck while a file is read: a list may hold hundreds of thousands of lines whose
// cards come and go, which rows shifting at every deletion would make quadratic.
class DeckTally {
public:
    explicit DeckTally(std::size_t maxCards) : maxCards_(maxCards) {}

    // What AdjustDeck does to a row list, kept in order of creation; no card and no sum of
    // them beyond MaxDeckCopies, whatever the order of the lines.
    void adjust(std::string_view name, std::int32_t delta) {
        // Additions and removals both count, so 3 in and 3 out make 6. Widening before the minus
        // sign keeps the lowest 32-bit value from overflowing.
        copies_ += delta < 0 ? -std::int64_t(delta) : std::int64_t(delta);
        if (copies_ > MaxDeckCopies)
            throw DeckListError("The list holds more than " + groupedNumber(MaxDeckCopies) +
                                " cards, far more than any deck.");
        const auto found = live_.find(name);
        if (found == live_.end()) {
            if (delta > 0) {
                // Only live cards count towards the limit; one that fell to zero has given its
                // place back.
                if (live_.size() >= maxCards_)
                    throw DeckListError("The list names more than " + groupedNumber(maxCards_) +
                                        " different cards, far more than any deck.");
                cards_.push_back(Card{std::string(name), delta, true});
                // The key must view the stored name, since the caller's view need not outlive this
                // call.
                live_.emplace(cards_.back().name, cards_.size() - 1);
            }
            return;
        }
        Card& card = cards_[found->second];
        card.count = wrappingAdd(card.count, delta);
        if (card.count == 0) {
            // The entry stays in place, as erasing it would shift the indexes held in live_. A
            // name that comes back gets a new entry at the end: 2 A, 1 B, -2 A, 1 A gives B, then
            // A.
            card.live = false;
            live_.erase(found);
        }
    }

    // Call this once, as the last step: moving the names out leaves the keys of live_ without the
    // text they view.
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
    std::size_t maxCards_;
    // Every copy a line adds or takes away, so far.
    std::int64_t copies_ = 0;
    std::deque<Card> cards_; // stable, so the index may view the names
    std::unordered_map<std::string_view, size_t> live_;
};

// The line as the detail line quotes it: its start, enough to find it in the file.
std::string quoted(std::string_view line) {
    constexpr size_t Shown = 64;
    std::string text(line.substr(0, Shown));
    if (line.size() > Shown)
        text += "...";
    return "\"" + text + "\"";
}

} // namespace

void mergeDeckList(DeckTracker& deck, std::string_view content, std::size_t maxCards) {
    deck.DeckTotal = 0;
    DeckTally tally(maxCards);
    DeckListLines lines(content);
    std::string_view line;
    // Blank lines advance the number too, so an error names the line as the file counts it.
    for (int number = 1; lines.next(line); ++number) {
        if (isBlankLine(line))
            continue;
        const DeckLine card = tokenizeDeckLine(line);
        if (!card.count)
            throw DeckListError("Line " + std::to_string(number) + ": no card count in " +
                                quoted(line));
        tally.adjust(card.name, *card.count);
        deck.DeckTotal = wrappingAdd(deck.DeckTotal, *card.count);
    }
    tally.fill(deck.FullDeck);
    deck.CardsLeft = deck.DeckTotal;
}

std::unique_ptr<DeckTracker> loadDeckList(DeckTracker& deck, std::string_view bytes,
                                          const StartCardRule& isStartCard,
                                          const DeckListLimits& limits) {
    if (bytes.size() > limits.bytes)
        throw DeckListError("The list is larger than " +
                            groupedNumber(limits.bytes / (1024 * 1024)) +
                            " MB, far more than any deck.");
    auto loaded = std::make_unique<DeckTracker>();
    mergeDeckList(*loaded, decodeDeckListText(bytes), limits.cards);
    CopyDeck(loaded->FullDeck, loaded->DeckList);
    // swapDeckWith leaves the view out, so the deck returned to the caller keeps the value set
    // here.
    loaded->ShowingDeck = deck.ShowingDeck;
    try {
        DrawTopDeck(*loaded, isStartCard);
    } catch (const std::exception& error) {
        // Any standard exception from the draw becomes a DeckListError, running out of memory
        // included, so that case gets this message and not the one about a list too large.
        throw DeckListError(std::string("The start-of-game cards could not be drawn. ") +
                            error.what() + ".");
    }
    deck.swapDeckWith(*loaded);
    return loaded;
}

namespace {

std::optional<std::string> loadUnderBusyPointer(DeckTracker& deck, services::BusyPointer& pointer,
                                                const std::function<std::string()>& read,
                                                const StartCardRule& isStartCard,
                                                std::unique_ptr<DeckTracker>* replaced) {
    const services::BusyPointerScope busy(pointer);
    try {
        // Reading happens inside the try and under the busy pointer, so its errors are reported
        // the same way. The string it returns lives until this statement ends, which covers the
        // view passed on.
        auto previous = loadDeckList(deck, read(), isStartCard);
        if (replaced != nullptr)
            *replaced = std::move(previous);
    } catch (const DeckListError& error) {
        return error.what();
    } catch (const std::bad_alloc&) {
        return "The deck list is too large.";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> loadChosenDeckList(DeckTracker& deck, const std::string& path,
                                              services::BusyPointer& pointer,
                                              const StartCardRule& isStartCard,
                                              std::unique_ptr<DeckTracker>* replaced) {
    return loadUnderBusyPointer(
        deck, pointer, [&] { return readDeckListFile(path); }, isStartCard, replaced);
}

std::optional<std::string> loadPastedDeckList(DeckTracker& deck, std::string_view text,
                                              services::BusyPointer& pointer,
                                              const StartCardRule& isStartCard,
                                              std::unique_ptr<DeckTracker>* replaced) {
    return loadUnderBusyPointer(
        deck, pointer, [&] { return std::string(text); }, isStartCard, replaced);
}

} // namespace zorvel
