#pragma once

#include "record/GameRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorvel::record {

// One fact of a game, described once: where the record keeps it and since which schema, its
// text there, its column in the CSV export. The writer, take(), the Games window's reading, the
// folder's copies, the import of another record, the results kept for the next start and the
// CSV export both ways all follow from these descriptions: a new fact of a game is a
// migration and a description.
struct GameField {
    // What a query over "games g JOIN versions v ON v.id = g.version JOIN decks d ON
    // d.id = v.deck" reads it by; nullptr: kept in a table of its own (the cards drawn).
    const char* selected;
    // Its column in the table of games, a TEXT NOT NULL that is '' where nothing is said;
    // nullptr: kept in another table (the deck's name, the version).
    const char* column;
    // The first schema that keeps it: an older record's or copy's game has it empty.
    std::int64_t since;
    // The longest text Zorvel writes there, in bytes: a file from outside with a longer one is
    // refused.
    std::int64_t longest;
    // In words for the player, for the reason a file's text is refused: "the note".
    const char* what;
    // The game's text of it, as the record keeps it.
    std::string (*text)(const PlayedGame& game);
    // Gives the game the field from its kept text; false where the text is none Zorvel writes,
    // whose reason is "`what` `refusal`".
    bool (*give)(PlayedGame& game, std::string text);
    const char* refusal;
    // Its heading in the CSV export, and the first form of the export that has it.
    const char* heading;
    int csvForm;
    // Its CSV text, and the game given it from that text, where they are not the kept text.
    std::string (*csvText)(const PlayedGame& game) = nullptr;
    bool (*fromCsv)(PlayedGame& game, std::string text) = nullptr;
    // Whether an import (of another record or a CSV export) takes it: false for the computer a
    // game was played on, as each game imported becomes one of this computer's record.
    bool imported = true;
    // Where it may change after the game is recorded, its kind in the table of changes: kept
    // with its time, it reaches the player's other computers, and the latest change wins.
    const char* changeKind = nullptr;
};

// Every fact of a game, in the order of the CSV export's columns.
std::span<const GameField> gameFields();
// The field kept in the table of games as `column`.
const GameField& gameField(std::string_view column);

// The CSV export's forms: the first had no computers, the second no opponents nor who went
// first; each one's columns are those of the fields of its form or an earlier one.
constexpr int FirstCsvForm = 1;
constexpr int ComputerCsvForm = 2;
constexpr int CsvForm = 3;

// Who went first as the record keeps it: "player", "opponent", or empty where not said.
std::string keptText(WentFirst wentFirst);

// Gives the game the field's kept text or CSV text; the reason, in words for the player, where
// it is not as Zorvel writes it (too long, or of another form).
std::optional<std::string> giveKept(const GameField& field, PlayedGame& game, std::string text);
std::optional<std::string> giveCsv(const GameField& field, PlayedGame& game, std::string text);
// The field's text in the CSV export.
std::string csvTextOf(const GameField& field, const PlayedGame& game);

} // namespace zorvel::record
