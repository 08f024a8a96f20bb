/*
 * Turns the whole record into one CSV text, a line for each game across the decks, together with
 * the number of games. The games are gathered deck by deck under one read moment, put into a
 * single order by time, then written out through row, which passes each field through csvField for
 * escaping.
 */
#include "record/GamesCsv.h"

#include "record/GameRecord.h"

#include <algorithm>
#include <string_view>

namespace zorvel::record {

std::string csvField(const std::string& text) {
    // A spreadsheet may run a field that begins with one of these as a formula, so an apostrophe
    // goes in front: "-5" becomes "'-5". It is added before the quoting, so it ends up inside the
    // quotes.
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    const std::string field = formula ? "'" + text : text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    // A quote inside the field is doubled: say "hi" becomes "say ""hi""".
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

std::string row(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty())
            line += ',';
        line += csvField(field);
    }
    return line + "\r\n";
}

std::string joined(const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& card : cards)
        text += (text.empty() ? "" : "; ") + card;
    return text;
}

} // namespace

GamesCsv gamesCsv(GameRecord& record, const std::string& thisComputer) {
    struct Row {
        std::string deck;
        GameSummary game;
    };
    std::vector<Row> rows;
    // Must stand before the first read, so that decks and games come from the same state.
    const GameRecord::ReadMoment moment(record);
    for (const DeckSummary& deck : record.decks())
        for (GameSummary& game : record.games(deck.name))
            rows.push_back({deck.name, std::move(game)});
    // Newest first from the record: the oldest first here, in the order recorded where two
    // games ended in the same second.
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.game.ended < b.game.ended; });
    // The byte order mark tells spreadsheets the text is UTF-8; the count leaves out the heading.
    GamesCsv csv{"\xEF\xBB\xBF" + row({"Deck", "Version", "Started (UTC)", "Ended (UTC)", "Result",
                                       "Cards drawn", "Note", "Computer", "Game"}),
                 rows.size()};
    for (const Row& entry : rows)
        csv.text += row(
            {entry.deck, entry.game.version, utcText(entry.game.started), utcText(entry.game.ended),
             entry.game.won ? "won" : "lost", joined(entry.game.drawn), entry.game.note,
             entry.game.computer.empty() ? thisComputer : entry.game.computer, entry.game.id});
    return csv;
}

} // namespace zorvel::record
