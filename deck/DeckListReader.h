#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvel {

struct DeckLine {
    std::optional<std::int32_t> count; // none when the count text is no valid count
    std::string_view name;             // a view into the line
};

// Splits one line of a deck list into its count and its card name.
DeckLine tokenizeDeckLine(std::string_view line);

// The lines of a deck list held in memory: a carriage return, a line feed, or a carriage return
// with a line feed right after it ends a line, and Ctrl-Z ends the file.
class DeckListLines {
public:
    explicit DeckListLines(std::string_view content) : rest_(content) {}
    bool next(std::string_view& line);

private:
    std::string_view rest_;
    bool finished_ = false;
};

// Whether a line holds nothing but spaces and tabs, which a deck list may have anywhere.
bool isBlankLine(std::string_view line);

// A deck list's bytes as the program's 8-bit text: a UTF-8 byte-order mark is dropped, and
// UTF-8 text with characters beyond ASCII becomes Windows-1252 ("?" where it has no such
// character); anything else is taken as 8-bit text already.
std::string decodeDeckListText(std::string_view bytes);

// A list far beyond any deck of the game is refused before any work on it: the largest deck
// list read, and the most different cards it may name. A list within both loads at once. Its
// cards, counted with every copy (a count taken away as much as one added), are held to
// MaxDeckCopies, so that every sum of them (the deck, a group, what is left) stays far within 32
// bits.
inline constexpr std::uint64_t MaxDeckListBytes = 1024 * 1024;
inline constexpr std::size_t MaxDeckCards = 10000;
inline constexpr std::int64_t MaxDeckCopies = 1000000;

// Reads a deck list file whole; raises DeckListError with the reason when it cannot.
std::string readDeckListFile(const std::string& path);

} // namespace zorvel
