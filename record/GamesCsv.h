#pragma once

#include "record/GameRecord.h"
#include "record/WorkProgress.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel::record {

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

// The file's text: its heading and a row for each game, its fields as gameFields describes
// them.
std::string csvText(const std::vector<PlayedGame>& games);

struct GamesCsv {
    std::string text;
    std::size_t games = 0;
};

// Every game of the record as CSV, one row per game, the oldest first, the computer it was
// played on by name (`thisComputer` for this one's).
GamesCsv gamesCsv(GameRecord& record, const std::string& thisComputer);

// The games of a file's text, in its order, as csvText writes them or an earlier version did
// (the columns of an earlier form: without the Computer column, or without Opponent and Went
// first, which then say nothing), each field checked as Zorvel
// writes it (gameFields); a column an import does not take (the computer) is read past.
// Raises RecordError naming `name` (and the line, for a row not as written here) for a text
// that is no such file. `progress`, where given, counts the rows read and stops at its Cancel.
std::vector<PlayedGame> readCsvText(std::string_view text, const std::string& name,
                                    WorkProgress* progress = nullptr);

// The cards drawn as the one field that holds them, and back.
std::string csvCardsText(const std::vector<std::string>& cards);
std::vector<std::string> cardsOfCsvText(std::string_view text);

} // namespace zorvel::record
