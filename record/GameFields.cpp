/*
 * Describes the facts of a game in one constant table and applies those descriptions to turn a
 * game into text and text into a game. giveKept and giveCsv check a text's length, run the
 * description's function on the game and put a refusal into words; csvTextOf goes the other way.
 * The CSV functions use a description's own CSV conversion where it has one and the kept form
 * otherwise. Nothing here keeps state between calls.
 */
#include "record/GameFields.h"

#include "base/UtcTime.h"

#include "record/GamesCsv.h"
#include "record/RecordSchema.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zorvel::record {
namespace {

// Uppercase digits and an empty text are refused, so that a digest or identity has one spelling
// and can be compared as plain text.
bool isLowerHex(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The time as utcText writes it, and in no other form.
bool giveTime(std::int64_t& time, const std::string& text) {
    // The parsed time is written out again and compared with the text, so a text that parses but
    // is spelled otherwise is refused too. `time` is set only after that, and a refused text
    // leaves the game's time as it was.
    const std::int64_t seconds = secondsOfUtcText(text);
    if (utcText(seconds) != text)
        return false;
    time = seconds;
    return true;
}

// Who went first from its text: `player`, `opponent`, or empty for not said.
bool wentFirstOf(const std::string& text, const char* player, const char* opponent,
                 PlayedGame& game) {
    // The caller passes the two words, as the record and the CSV export use different ones for the
    // same fact. An unknown word leaves the game unchanged.
    if (text.empty())
        game.wentFirst = WentFirst::NotSaid;
    else if (text == player)
        game.wentFirst = WentFirst::Player;
    else if (text == opponent)
        game.wentFirst = WentFirst::Opponent;
    else
        return false;
    return true;
}

// Initializers must follow the order in which GameField declares its members, and those left out
// take its defaults: no CSV conversion of its own, imported, not changeable later. A `give` that
// takes every text assigns it and yields true through the comma operator; one that checks its text
// assigns only after the check has passed. Each description has either text and give or csvText
// and fromCsv, which the functions below rely on when they choose one.
const GameField Fields[] = {
    {.selected = "d.name",
     .column = nullptr,
     .since = 1,
     .longest = MaxNameBytes,
     .what = "the deck's name",
     .text = [](const PlayedGame& g) { return g.deckName; },
     .give = [](PlayedGame& g, std::string t) { return g.deckName = std::move(t), true; },
     .refusal = "",
     .heading = "Deck",
     .csvForm = FirstCsvForm},
    {.selected = "v.digest",
     .column = nullptr,
     .since = 1,
     .longest = MaxNameBytes,
     .what = "the version",
     .text = [](const PlayedGame& g) { return g.version; },
     .give = [](PlayedGame& g,
                std::string t) { return isLowerHex(t, 16) && (g.version = std::move(t), true); },
     .refusal = "is not 16 hexadecimal digits",
     .heading = "Version",
     .csvForm = FirstCsvForm},
    {.selected = "g.started",
     .column = "started",
     .since = 1,
     .longest = MaxNameBytes,
     .what = "the start",
     .text = [](const PlayedGame& g) { return utcText(g.started); },
     .give = [](PlayedGame& g, std::string t) { return giveTime(g.started, t); },
     .refusal = "is no time in UTC as Zorvel writes it",
     .heading = "Started (UTC)",
     .csvForm = FirstCsvForm},
    {.selected = "g.ended",
     .column = "ended",
     .since = 1,
     .longest = MaxNameBytes,
     .what = "the end",
     .text = [](const PlayedGame& g) { return utcText(g.ended); },
     .give = [](PlayedGame& g, std::string t) { return giveTime(g.ended, t); },
     .refusal = "is no time in UTC as Zorvel writes it",
     .heading = "Ended (UTC)",
     .csvForm = FirstCsvForm},
    {.selected = "g.result",
     .column = "result",
     .since = 1,
     .longest = MaxNameBytes,
     .what = "the result",
     .text = [](const PlayedGame& g) { return std::string(g.won ? "won" : "lost"); },
     .give =
         [](PlayedGame& g, std::string t) {
             // Set before the text is judged: a refused text leaves `won` false, so the game's
             // result counts only when this returns true.
             g.won = t == "won";
             return t == "won" || t == "lost";
         },
     .refusal = "is neither won nor lost",
     .heading = "Result",
     .csvForm = FirstCsvForm},
    // In the table drawn; in the export one field, the cards in the order drawn.
    {.selected = nullptr,
     .column = nullptr,
     .since = 1,
     .longest = MaxRecordValueBytes,
     .what = "the cards drawn",
     .text = nullptr,
     .give = nullptr,
     .refusal = "",
     .heading = "Cards drawn",
     .csvForm = FirstCsvForm,
     .csvText = [](const PlayedGame& g) { return csvCardsText(g.drawn); },
     .fromCsv = [](PlayedGame& g, std::string t) { return g.drawn = cardsOfCsvText(t), true; }},
    {.selected = "g.note",
     .column = "note",
     .since = 1,
     .longest = MaxNoteBytes,
     .what = "the note",
     .text = [](const PlayedGame& g) { return g.note; },
     .give = [](PlayedGame& g, std::string t) { return g.note = std::move(t), true; },
     .refusal = "",
     .heading = "Note",
     .csvForm = FirstCsvForm,
     .changeKind = "note"},
    // Kept by identity (empty for this one); the export names it.
    {.selected = "g.computer",
     .column = "computer",
     .since = SharedSchema,
     .longest = MaxNameBytes,
     .what = "the computer",
     .text = [](const PlayedGame& g) { return g.computer; },
     .give = [](PlayedGame& g, std::string t) { return g.computer = std::move(t), true; },
     .refusal = "",
     .heading = "Computer",
     .csvForm = ComputerCsvForm,
     .imported = false},
    {.selected = "g.game",
     .column = "game",
     .since = IdentitySchema,
     .longest = MaxNameBytes,
     .what = "the game's identity",
     .text = [](const PlayedGame& g) { return g.id; },
     .give = [](PlayedGame& g,
                std::string t) { return isLowerHex(t, 32) && (g.id = std::move(t), true); },
     .refusal = "is not 32 hexadecimal digits",
     .heading = "Game",
     .csvForm = FirstCsvForm},
    {.selected = "g.opponent",
     .column = "opponent",
     .since = OpponentSchema,
     .longest = MaxNameBytes,
     .what = "the opponent",
     .text = [](const PlayedGame& g) { return g.opponent; },
     .give = [](PlayedGame& g, std::string t) { return g.opponent = std::move(t), true; },
     .refusal = "",
     .heading = "Opponent",
     .csvForm = CsvForm,
     .changeKind = "opponent"},
    // In the export "yes" where the player went first, "no" where the opponent did.
    {.selected = "g.went_first",
     .column = "went_first",
     .since = OpponentSchema,
     .longest = MaxNameBytes,
     .what = "who went first",
     .text = [](const PlayedGame& g) { return keptText(g.wentFirst); },
     .give = [](PlayedGame& g, std::string t) { return wentFirstOf(t, "player", "opponent", g); },
     .refusal = "is not said as Zorvel says it",
     .heading = "Went first",
     .csvForm = CsvForm,
     .csvText =
         [](const PlayedGame& g) {
             // The same value is "player" or "opponent" in the record; not said is empty in both.
             // fromCsv must accept exactly these words for an export to be read back.
             return std::string(g.wentFirst == WentFirst::Player     ? "yes"
                                : g.wentFirst == WentFirst::Opponent ? "no"
                                                                     : "");
         },
     .fromCsv = [](PlayedGame& g, std::string t) { return wentFirstOf(t, "yes", "no", g); },
     .changeKind = "went_first"},
};

// Length is judged first because a text too long is never offered to the field, which leaves
// `taken` false as well; the other order would give the wrong reason. A version of 10 digits
// yields "the version is not 16 hexadecimal digits". Nothing returned means the game has the
// field.
std::optional<std::string> given(const GameField& field, bool fits, bool taken) {
    if (!fits)
        return std::string(field.what) + " is longer than Zorvel writes";
    if (!taken)
        return std::string(field.what) + " " + field.refusal;
    return std::nullopt;
}

} // namespace

// The inverse of wentFirstOf as the went_first description calls it for kept text: both must use
// the same two words, or a game's own text would be refused when read back.
std::string keptText(WentFirst wentFirst) {
    return wentFirst == WentFirst::Player     ? "player"
           : wentFirst == WentFirst::Opponent ? "opponent"
                                              : "";
}

// The span points into the constant table, so it stays valid as long as the program runs.
std::span<const GameField> gameFields() {
    return Fields;
}

const GameField& gameField(std::string_view column) {
    // The null check comes first: the deck's name, the version and the cards drawn have no column
    // here, and comparing a string_view with a null pointer is undefined.
    const auto found =
        std::find_if(std::begin(Fields), std::end(Fields), [column](const GameField& f) {
            return f.column != nullptr && column == f.column;
        });
    // A column without a description is a mistake in the calling code, not in a player's file,
    // hence a logic_error instead of a reason in words.
    if (found == std::end(Fields))
        throw std::logic_error("the table of games keeps no " + std::string(column));
    return *found;
}

// Needs a field with a `give`, so not the cards drawn, which have no kept text. The limit is in
// bytes and inclusive, and && keeps a longer text from reaching the game at all.
std::optional<std::string> giveKept(const GameField& field, PlayedGame& game, std::string text) {
    const bool fits = static_cast<std::int64_t>(text.size()) <= field.longest;
    return given(field, fits, fits && field.give(game, std::move(text)));
}

// For who went first this takes "yes" where giveKept takes "player"; for the note both take the
// same text. The cards drawn can be given only here, through fromCsv.
std::optional<std::string> giveCsv(const GameField& field, PlayedGame& game, std::string text) {
    const bool fits = static_cast<std::int64_t>(text.size()) <= field.longest;
    return given(field, fits,
                 fits && (field.fromCsv ? field.fromCsv : field.give)(game, std::move(text)));
}

// Falls back to the kept text, so a field needs a csvText only where the export words it
// differently or, as with the cards drawn, where it has no kept text.
std::string csvTextOf(const GameField& field, const PlayedGame& game) {
    return (field.csvText ? field.csvText : field.text)(game);
}

} // namespace zorvel::record
