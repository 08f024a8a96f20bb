#include "record/GamesCsv.h"

#include "record/GameRecord.h"

#include <algorithm>
#include <tuple>

namespace zorvel::record {

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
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

std::string gamesCsv(GameRecord& record) {
    struct Row {
        std::string deck;
        GameSummary game;
    };
    std::vector<Row> rows;
    for (const DeckSummary& deck : record.decks())
        for (GameSummary& game : record.games(deck.name))
            rows.push_back({deck.name, std::move(game)});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.game.ended, a.game.id) < std::tie(b.game.ended, b.game.id);
    });
    std::string csv =
        row({"Deck", "Version", "Started (UTC)", "Ended (UTC)", "Result", "Cards drawn", "Note"});
    for (const Row& entry : rows)
        csv += row({entry.deck, entry.game.version, utcText(entry.game.started),
                    utcText(entry.game.ended), entry.game.won ? "won" : "lost",
                    joined(entry.game.drawn), entry.game.note});
    return csv;
}

} // namespace zorvel::record
