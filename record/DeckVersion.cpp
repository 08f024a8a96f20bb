/*
 * Turns a loaded deck into text sorted by card name, then hashes that text into a fixed-length
 * identifier.
 */
#include "record/DeckVersion.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace zorvel::record {

std::string deckListText(const RowList& loadedDeck) {
    // The reader merges lines by exact name; a name on several rows still counts once.
    std::map<std::string, std::int64_t> cards;
    // Rows of 2 and 1 copies of one name add up to a single line with 3.
    for (int row = 0; row < loadedDeck.count(); ++row)
        cards[loadedDeck.entry(row).CardName] += loadedDeck.entry(row).Count;
    std::string text;
    for (const auto& [name, count] : cards)
        text += std::to_string(count) + " " + name + "\n";
    return text;
}

std::string deckVersion(const std::string& listText) {
    std::uint64_t digest = 14695981039346656037ull;
    // Unsigned bytes keep the digest the same whether or not char is signed.
    for (const unsigned char byte : listText) {
        digest ^= byte;
        digest *= 1099511628211ull;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest four bits first, so a small digest keeps its leading zeros.
    for (int place = 15; place >= 0; --place, digest >>= 4)
        text[static_cast<std::size_t>(place)] = Digits[digest & 0xF];
    return text;
}

} // namespace zorvel::record
