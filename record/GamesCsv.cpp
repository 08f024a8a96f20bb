/*
 * Turns played games into CSV text and back, with the columns taken from gameFields() in its order
 * both ways, so heading, rows and reader stay in step. Writing puts the formula guard on a field
 * first and the quotes around it second; reading undoes them in reverse: CsvRows takes the quotes
 * off, dropFormulaGuard the apostrophe, and giveCsv then puts the value into the game. The names
 * of cards drawn have a second quoting within their one field, independent of the outer one.
 */
#include "record/GamesCsv.h"

#include "base/UtcTime.h"

#include "record/GameFields.h"

#include <algorithm>
#include <optional>

namespace zorvel::record {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The heading of a form of the file: its fields' headings.
std::string headingOf(int form) {
    std::string heading;
    // A form holds the columns whose csvForm is at most its number, so a new column needs a higher
    // number, or files already written no longer match their heading. Headings are joined unquoted
    // and must hold no comma, quote or line break.
    for (const GameField& field : gameFields())
        if (field.csvForm <= form) {
            if (!heading.empty())
                heading += ',';
            heading += field.heading;
        }
    return heading;
}

constexpr std::string_view FormulaStarts("=+-@\t\r");
constexpr std::string_view CardSeparator = "; ";

// Whether the field, after any apostrophes, begins as a spreadsheet's formula does.
bool looksLikeFormula(std::string_view field) {
    // Leading apostrophes are skipped so that a text that already reads '=x is guarded too: it is
    // written ''=x, loses one on reading and comes back whole.
    const std::size_t start = field.find_first_not_of('\'');
    return start != std::string_view::npos && FormulaStarts.find(field[start]) != std::string::npos;
}

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"')
            result += '"';
        result += c;
    }
    return result + '"';
}

std::string csvField(const std::string& text) {
    // The guard comes first because the test for quotes has to see the finished field: =1,2
    // becomes '=1,2 and then "'=1,2".
    const std::string field = looksLikeFormula(text) ? "'" + text : text;
    return field.find_first_of(",\"\r\n") == std::string::npos ? field : quoted(field);
}

// The field as it was before it was made safe from spreadsheets' formulas.
void dropFormulaGuard(std::string& field) {
    // An apostrophe goes only where a formula's sign follows: '=1 becomes =1, while 'tis stays, as
    // csvField added nothing to it.
    if (field.starts_with('\'') && looksLikeFormula(field))
        field.erase(0, 1);
}

// The card in quotes at `from`, and where the text goes on after it; nothing where the quotes
// do not close right before a separator or the end (an earlier version's bare name).
std::optional<std::pair<std::string, std::size_t>> quotedCard(std::string_view text,
                                                              std::size_t from) {
    // For "a; b"; c read from 0, the card is a; b and the text goes on at 6, where the separator
    // stands.
    std::string card;
    for (std::size_t at = from + 1; at < text.size(); ++at) {
        if (text[at] != '"') {
            card += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '"') {
            card += '"';
            ++at;
            continue;
        }
        const std::size_t after = at + 1;
        if (after == text.size() || text.substr(after, CardSeparator.size()) == CardSeparator)
            return std::pair(std::move(card), after);
        // With "Ace" King the quote closes before a space, so the caller reads the whole as a bare
        // name, quotes included.
        return std::nullopt;
    }
    return std::nullopt;
}

std::string row(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (&field != fields.data())
            line += ',';
        line += csvField(field);
    }
    return line + "\r\n";
}

// Reads the rows of RFC 4180 text: fields between commas, in quotes where they hold a comma, a
// quote (doubled) or a line break; rows end at CRLF, or at a line feed alone, which an editor
// may have left.
class CsvRows {
public:
    CsvRows(std::string_view text, const std::string& name, std::size_t firstLine)
        : text_(text), name_(name), line_(firstLine) {}

    // The line the row read last began on.
    std::size_t line() const { return rowLine_; }

    // The next row's fields; nothing at the end.
    std::optional<std::vector<std::string>> next() {
        // A line break at the very end opens no further row; an empty line before it is a row of
        // one empty field.
        if (at_ >= text_.size())
            return std::nullopt;
        rowLine_ = line_;
        std::vector<std::string> fields(1);
        for (;;) {
            if (at_ < text_.size() && text_[at_] == '"') {
                ++at_;
                for (;;) {
                    // An unclosed quote has swallowed the rest of the text, so the message names
                    // the line the row began on, not the one reached.
                    if (at_ >= text_.size())
                        refuse(rowLine_, "a quoted field does not end");
                    const char c = text_[at_++];
                    if (c == '"') {
                        if (at_ < text_.size() && text_[at_] == '"') {
                            fields.back() += '"';
                            ++at_;
                            continue;
                        }
                        break;
                    }
                    // Line breaks inside quotes count too, or the line numbers of later messages
                    // would fall behind the file's.
                    if (c == '\n')
                        ++line_;
                    fields.back() += c;
                }
                if (at_ < text_.size() && !endsField())
                    refuse(line_, "a quoted field goes on after its closing quote");
            } else {
                while (at_ < text_.size() && !endsField()) {
                    if (text_[at_] == '"')
                        refuse(line_, "a quote stands inside a field that is not quoted");
                    fields.back() += text_[at_++];
                }
            }
            if (at_ >= text_.size())
                return fields;
            if (text_[at_] == ',') {
                ++at_;
                fields.emplace_back();
                continue;
            }
            // endsField stops at a carriage return only when a line feed follows, so a step of two
            // stays within the text.
            at_ += text_[at_] == '\r' ? 2 : 1;
            ++line_;
            return fields;
        }
    }

private:
    bool endsField() const {
        const char c = text_[at_];
        return c == ',' || c == '\n' ||
               (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
    }

    [[noreturn]] void refuse(std::size_t line, const std::string& why) const {
        throw RecordError(name_ + ", line " + std::to_string(line) + ": " + why);
    }

    // The text and the name are both borrowed and must outlive the reader.
    std::string_view text_;
    const std::string& name_;
    std::size_t at_ = 0;
    // The line at_ has reached, ahead of rowLine_ once a quoted field has held a line break.
    std::size_t line_;
    std::size_t rowLine_ = 0;
};

} // namespace

// The cards Ember, A; B and one without a name give Ember; "A; B"; "". A single nameless card
// gives "", which keeps it apart from no cards at all, an empty text.
std::string csvCardsText(const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& card : cards) {
        if (&card != cards.data())
            text += CardSeparator;
        const bool bare =
            !card.empty() && card[0] != '"' && card.find(CardSeparator) == std::string::npos;
        text += bare ? card : quoted(card);
    }
    return text;
}

std::vector<std::string> cardsOfCsvText(std::string_view text) {
    std::vector<std::string> cards;
    if (text.empty())
        return cards;
    for (std::size_t from = 0;;) {
        std::size_t end = 0;
        if (auto card = text[from] == '"' ? quotedCard(text, from) : std::nullopt) {
            cards.push_back(std::move(card->first));
            end = card->second;
        } else {
            end = std::min(text.find(CardSeparator, from), text.size());
            cards.emplace_back(text.substr(from, end - from));
        }
        if (end == text.size())
            return cards;
        // Either branch leaves `end` at a separator or at the text's end, which has returned by
        // now, so the step lands on the next card: in Ember; "A; B" from 5 to 7.
        from = end + CardSeparator.size();
        if (from == text.size()) {
            // An earlier version's last card without a name.
            cards.emplace_back();
            return cards;
        }
    }
}

std::string csvText(const std::vector<PlayedGame>& games) {
    std::string text = std::string(ByteOrderMark) + headingOf(CsvForm) + "\r\n";
    std::vector<std::string> fields;
    for (const PlayedGame& game : games) {
        fields.clear();
        for (const GameField& field : gameFields())
            fields.push_back(csvTextOf(field, game));
        text += row(fields);
    }
    return text;
}

GamesCsv gamesCsv(GameRecord& record, const std::string& thisComputer) {
    std::vector<PlayedGame> games = record.everyGame();
    for (PlayedGame& game : games)
        if (game.computer.empty())
            game.computer = thisComputer;
    return {csvText(games), games.size()};
}

std::vector<PlayedGame> readCsvText(std::string_view text, const std::string& name,
                                    WorkProgress* progress) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    const std::size_t headingEnd = text.find('\n');
    std::string_view heading = text.substr(0, headingEnd);
    if (!heading.empty() && heading.back() == '\r')
        heading.remove_suffix(1);
    int form = CsvForm;
    // The newest form is tried first, and a heading has to match whole: a column moved, renamed or
    // missing is refused.
    while (form >= FirstCsvForm && heading != headingOf(form))
        --form;
    if (form < FirstCsvForm)
        throw RecordError(name +
                          " is neither a record of games nor a CSV file of games exported by "
                          "Zorvel: line 1 is not the heading Zorvel writes");
    std::vector<const GameField*> columns;
    // The same choice and order as in headingOf, so that field n of a row belongs to columns[n].
    for (const GameField& field : gameFields())
        if (field.csvForm <= form)
            columns.push_back(&field);
    // A text that is a heading without a line break has no rows; npos + 1 would wrap to 0 and read
    // the heading as one.
    CsvRows rows(headingEnd == std::string_view::npos ? std::string_view()
                                                      : text.substr(headingEnd + 1),
                 name, 2);
    std::vector<PlayedGame> games;
    while (auto fields = rows.next()) {
        stepOf(progress);
        const std::string at = name + ", line " + std::to_string(rows.line());
        if (fields->size() != columns.size())
            throw RecordError(at + ": the row has " + std::to_string(fields->size()) +
                              " fields where the heading has " + std::to_string(columns.size()));
        PlayedGame game;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (!columns[column]->imported)
                continue;
            std::string& field = (*fields)[column];
            // The guard goes before giveCsv checks the field, which would otherwise see an
            // apostrophe the game never had.
            dropFormulaGuard(field);
            if (const auto refused = giveCsv(*columns[column], game, std::move(field)))
                throw RecordError(at + ": " + *refused);
        }
        games.push_back(std::move(game));
    }
    return games;
}

} // namespace zorvel::record
