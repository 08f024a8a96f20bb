#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel {

struct DeckLine {
    std::optional<std::int32_t> count; // none when the count text is no valid count
    std::string_view name;             // a view into the line
};

// Splits one line of a deck list into its count and its card name.
DeckLine tokenizeDeckLine(std::string_view line);

// The lines of a deck list file held in memory: a carriage return ends a line (with a line
// feed right after it), a lone line feed is an ordinary character, and Ctrl-Z ends the file.
class DeckListLines {
public:
    explicit DeckListLines(std::string_view content) : rest_(content) {}
    bool next(std::string_view& line);

private:
    std::string_view rest_;
    bool finished_ = false;
};

// Reads a deck list file whole; raises ZorvelError when it is not a readable regular file.
std::string readDeckListFile(const std::string& path);

} // namespace zorvel
