#pragma once

#include <string>
#include <vector>

namespace zorvel::record {

class GameRecord;

// One field of a CSV row as RFC 4180 writes it: in quotes, with its quotes doubled, where it
// holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// Every game of the record as CSV (RFC 4180: a heading row, CRLF line ends; UTF-8), one row
// per game, the oldest first, the cards drawn in one field in the order drawn.
std::string gamesCsv(GameRecord& record);

} // namespace zorvel::record
