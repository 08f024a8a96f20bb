#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorvel::record {

class GameRecord;

// One field of a CSV row as RFC 4180 writes it: in quotes, with its quotes doubled, where it
// holds a comma, a quote or a line break. A field a spreadsheet would take for a formula (one
// that begins with =, +, -, @, a tab or a carriage return) begins with an apostrophe, which
// makes it text there and is never run.
std::string csvField(const std::string& text);

struct GamesCsv {
    std::string text;
    std::size_t games = 0;
};

// Every game of the record as CSV (RFC 4180: a heading row, CRLF line ends; UTF-8 after a byte
// order mark, by which spreadsheet programs know it), one row per game, the oldest first, the
// cards drawn in one field in the order drawn, the computer it was played on by name
// (`thisComputer` for this one's), the game's identity last.
GamesCsv gamesCsv(GameRecord& record, const std::string& thisComputer);

} // namespace zorvel::record
