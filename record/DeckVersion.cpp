/*
 * Reduces a deck list to one canonical text, names that text by a digest, and compares two such
 * texts card by card. deckVersion digests the bytes as they come, so equal decks get equal names
 * only because deckListText has merged and ordered the rows first. changesBetween reads both texts
 * back through cardsOf.
 */
#include "record/DeckVersion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace zorvel::record {

std::string deckListText(const RowList& loadedDeck) {
    // The reader merges lines by exact name; a name on several rows still counts once.
    std::map<std::string, std::int64_t> cards;
    for (int row = 0; row < loadedDeck.count(); ++row)
        cards[loadedDeck.entry(row).CardName] += loadedDeck.entry(row).Count;
    std::string text;
    for (const auto& [name, count] : cards)
        text += std::to_string(count) + " " + name + "\n";
    return text;
}

std::string deckVersion(const std::string& listText) {
    std::uint64_t digest = 14695981039346656037ull;
    for (const unsigned char byte : listText) {
        digest ^= byte;
        digest *= 1099511628211ull;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest four bits first, so leading zeros stay: a digest of 0x2f gives
    // fourteen zeros and then 2f.
    for (int place = 15; place >= 0; --place, digest >>= 4)
        text[static_cast<std::size_t>(place)] = Digits[digest & 0xF];
    return text;
}

std::map<std::string, std::int64_t> cardsOf(const std::string& listText) {
    std::map<std::string, std::int64_t> cards;
    std::size_t at = 0;
    while (at < listText.size()) {
        // Without a final newline find gives npos, and min ends the last line at the text's end.
        const std::size_t end = std::min(listText.find('\n', at), listText.size());
        const std::string line = listText.substr(at, end - at);
        // Only the first space splits, as names may hold spaces: "2 Ember Drake" gives 2 copies of
        // "Ember Drake".
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            cards[line.substr(space + 1)] += std::strtoll(line.c_str(), nullptr, 10);
        at = end + 1;
    }
    return cards;
}

std::pair<std::vector<std::string>, std::vector<std::string>>
changesBetween(const std::string& before, const std::string& after) {
    auto was = cardsOf(before);
    const auto now = cardsOf(after);
    std::vector<std::string> added;
    std::vector<std::string> removed;
    for (const auto& [card, copies] : now) {
        // was[card] makes a zero for a card the earlier list lacked, so 3 copies now are 3 added.
        const std::int64_t difference = copies - was[card];
        if (difference > 0)
            added.push_back(std::to_string(difference) + " " + card);
        else if (difference < 0)
            removed.push_back(std::to_string(-difference) + " " + card);
        // Leaves in `was` just the cards the later list lacks, for the loop below.
        was.erase(card);
    }
    for (const auto& [card, copies] : was)
        if (copies > 0)
            removed.push_back(std::to_string(copies) + " " + card);
    return {added, removed};
}

} // namespace zorvel::record
