#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel::record {

class GameRecord;

// The CSV file of games, written and read here alone, so that every game exported reads back
// as it was. RFC 4180: a heading row, rows ended by CRLF (a line feed alone is read too), UTF-8
// after a byte order mark, by which spreadsheet programs know it.
//
// A field is in quotes, with its quotes doubled, where it holds a comma, a quote or a line
// break. A field a spreadsheet would take for a formula (one that begins with =, +, -, @, a tab
// or a carriage return, after any apostrophes) begins with one apostrophe more, which makes it
// text there and is never run; reading takes that one apostrophe off again.
//
// The cards drawn stand in one field in the order drawn, separated by "; ". A card whose name
// holds "; ", begins with a double quote or is empty stands in double quotes, its quotes
// doubled, inside the field. Exports of earlier versions wrote every name bare, and read as they
// did: their bare names never end a quote right before a separator, except a name that itself
// began and ended with a double quote, which now reads without them. A name that began with
// apostrophes before a formula's sign was written without an apostrophe more, and now reads
// with one apostrophe fewer. Their cards without a name, which stood between two separators,
// read as such.

// One game as a row of the file holds it: its text as the record keeps it, the times as
// utcText writes them, the result "won" or "lost".
struct CsvGame {
    std::string deck;
    std::string version;
    std::string started;
    std::string ended;
    std::string result;
    std::vector<std::string> drawn;
    std::string note;
    // The computer it was played on, by name; empty in a file of the first form, which had no
    // such column.
    std::string computer;
    std::string id;
    bool operator==(const CsvGame&) const = default;
};

// The file's text: its heading and a row for each game.
std::string csvText(const std::vector<CsvGame>& games);

struct GamesCsv {
    std::string text;
    std::size_t games = 0;
};

// Every game of the record as CSV, one row per game, the oldest first, the computer it was
// played on by name (`thisComputer` for this one's), the game's identity last.
GamesCsv gamesCsv(GameRecord& record, const std::string& thisComputer);

// A game read from a file, and the line of the file its row began on.
struct CsvRow {
    CsvGame game;
    std::size_t line = 0;
};

// The games of a file's text, in its order, as csvText writes them or an earlier version did
// (without the Computer column). Raises RecordError naming `name` (and the line, for a row not
// as written here) for a text that is no such file. The fields' content is not checked here.
std::vector<CsvRow> readCsvText(std::string_view text, const std::string& name);

} // namespace zorvel::record
