/*
 * Writes a game under way, its results not yet recorded and the identities withdrawn as one
 * labelled text, and reads it back. Reader asks for the labels in the very order Writer put them
 * down, so encodeKeptGameRecord has to change together with decodeKeptGameRecord and readGame. The
 * header's number tells the decoder which parts to expect, while the encoder writes the newest
 * form alone. Anything that does not fit makes the whole decoding give nothing, never a part of
 * the content.
 */
#include "record/KeptGameRecord.h"

#include "deck/CardGroups.h"
#include "record/GameFields.h"

#include <charconv>
#include <set>

namespace zorvel::record {
namespace {

// The first form had no identities and nothing withdrawn, the second no groups, the third no
// groups' conditions and deadlines, the fourth no fields by name; a start still reads them all.
constexpr std::string_view FirstHeader = "ZORVEL RECORD 1\n";
constexpr std::string_view SecondHeader = "ZORVEL RECORD 2\n";
constexpr std::string_view ThirdHeader = "ZORVEL RECORD 3\n";
constexpr std::string_view FourthHeader = "ZORVEL RECORD 4\n";
// The form written now. A change in what is written needs a new header, its case in Reader::header
// and a test of the form where the new part is read.
constexpr std::string_view Header = "ZORVEL RECORD 5\n";
// The fourth form holds each field of a game of the sixth schema in a place of its own; every
// field kept in the table of games since is kept by its column's name, so that a form with a
// field more reads here without it.
constexpr std::int64_t FourthFormSchema = MarkedSchema;
// More entries than any real game holds: a damaged count is refused before anything is made.
constexpr std::int64_t MaxEntries = 1000000;

// A number is its label, a space, the digits and a line feed. A text puts its length there and
// follows on the next line: the deck Elf is "deck 3", a line feed, "Elf" and a line feed.
class Writer {
public:
    void number(std::string_view label, std::int64_t value) {
        text_ += label;
        text_ += ' ';
        text_ += std::to_string(value);
        text_ += '\n';
    }
    // Any bytes, line breaks among them: the length goes first.
    void bytes(std::string_view label, std::string_view value) {
        number(label, static_cast<std::int64_t>(value.size()));
        text_ += value;
        text_ += '\n';
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_{Header};
};

// Takes each piece off the front of a text it only borrows. A failed number or bytes may already
// have taken its label, so a caller cannot try again from there and has to give the text up.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    // The form's number, or 0 for none this program reads.
    int header() {
        // A failed take leaves the text untouched, so the headers can be tried one after another.
        if (take(Header))
            return 5;
        if (take(FourthHeader))
            return 4;
        if (take(ThirdHeader))
            return 3;
        if (take(SecondHeader))
            return 2;
        return take(FirstHeader) ? 1 : 0;
    }
    std::optional<std::int64_t> number(std::string_view label) {
        if (!take(label) || !take(" "))
            return std::nullopt;
        std::int64_t value = 0;
        // from_chars accepts a minus sign but no plus or leading space, and reports a value too
        // large for 64 bits as an error. The line feed has to follow the last digit, so 12x is
        // refused.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (error != std::errc() || end == rest_.data())
            return std::nullopt;
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return take("\n") ? std::optional(value) : std::nullopt;
    }
    std::optional<std::int64_t> count(std::string_view label) {
        const auto value = number(label);
        return value && *value >= 0 && *value <= MaxEntries ? value : std::nullopt;
    }
    std::optional<std::string> bytes(std::string_view label) {
        const auto size = number(label);
        // `>=` keeps room for the line feed after the text: a length of 3 needs at least 4 bytes
        // left. Testing against what is there also keeps a damaged length from making a huge
        // string.
        if (!size || *size < 0 || static_cast<std::uint64_t>(*size) >= rest_.size())
            return std::nullopt;
        std::string value(rest_.substr(0, static_cast<std::size_t>(*size)));
        rest_.remove_prefix(static_cast<std::size_t>(*size));
        return take("\n") ? std::optional(std::move(value)) : std::nullopt;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    bool take(std::string_view expected) {
        // Near the end substr gives fewer bytes than asked for, which then compare as different.
        if (rest_.substr(0, expected.size()) != expected)
            return false;
        rest_.remove_prefix(expected.size());
        return true;
    }
    std::string_view rest_;
};

// The fields a game keeps by name: those kept in the table of games since the fourth form, but
// the computer (a result kept for the next start was played here).
std::vector<GameField> keptByName() {
    std::vector<GameField> fields;
    // Writing and reading both choose by this, so they agree on the names. A field without a
    // column has no name to be kept by.
    for (const GameField& field : gameFields())
        if (field.column && field.imported && field.since > FourthFormSchema)
            fields.push_back(field);
    return fields;
}

std::optional<PlayedGame> readGame(Reader& reader, int form) {
    PlayedGame game;
    // The first form has no identity to read; the empty one passes the test below, and the record
    // draws one when the game is added.
    std::optional<std::string> id = std::string();
    if (form >= 2)
        id = reader.bytes("id");
    auto deck = reader.bytes("deck");
    auto list = reader.bytes("list");
    auto version = reader.bytes("version");
    const auto started = reader.number("started");
    const auto ended = reader.number("ended");
    const auto won = reader.number("won");
    auto note = reader.bytes("note");
    const auto drawn = reader.count("drawn");
    // The reads above go on after one has failed; nothing they gave is used until this test has
    // passed.
    if (!id || !deck || !list || !version || !started || !ended || !won ||
        (*won != 0 && *won != 1) || !note || !drawn)
        return std::nullopt;
    // Filled by position, so the values must follow the order in which PlayedGame declares its
    // members. The cards and groups are added by the loops below, and the last two members stay
    // unsaid unless a field kept by name gives them.
    game = {std::move(*deck),
            std::move(*list),
            std::move(*version),
            *started,
            *ended,
            *won == 1,
            {},
            {},
            std::move(*note),
            {},
            std::move(*id),
            // A result kept for the next start was played here.
            {},
            {},
            {}};
    for (std::int64_t card = 0; card < *drawn; ++card) {
        auto name = reader.bytes("card");
        if (!name)
            return std::nullopt;
        game.drawn.push_back(std::move(*name));
    }
    const auto left = reader.count("left");
    if (!left)
        return std::nullopt;
    for (std::int64_t card = 0; card < *left; ++card) {
        const auto copies = reader.number("copies");
        auto name = reader.bytes("card");
        // The upper bound also makes the cast to 32 bits below exact.
        if (!copies || *copies < 0 || *copies > MaxEntries || !name)
            return std::nullopt;
        game.left.emplace_back(std::move(*name), static_cast<std::int32_t>(*copies));
    }
    // A game of these forms ends here; reading on would meet the next part's label instead of
    // "groups" and refuse a whole text.
    if (form < 3)
        return game;
    const auto groups = reader.count("groups");
    if (!groups || *groups > CardGroups::Count)
        return std::nullopt;
    // The group numbers met so far in this game, by which a second group with the same number is
    // refused.
    std::set<std::int64_t> numbers;
    for (std::int64_t entry = 0; entry < *groups; ++entry) {
        const auto number = reader.number("number");
        auto name = reader.bytes("name");
        // A need of 0 is accepted from the fourth form on; an older form's group has to need at
        // least 1.
        const auto need = reader.number("need");
        // The fourth form says each group's condition and deadline.
        const auto condition =
            form < 4 ? std::optional<std::string>("at least") : reader.bytes("condition");
        // For an older form nothing is read here, as with the condition, so the reader stays in
        // step; 0 means no deadline.
        const auto deadline = form < 4 ? std::optional<std::int64_t>(0) : reader.number("deadline");
        const auto cards = reader.count("cards");
        // What the record would refuse is damage here: a result that could never be recorded.
        if (!number || *number < 1 || *number > CardGroups::Count ||
            !numbers.insert(*number).second || !name || !need || *need < (form < 4 ? 1 : 0) ||
            *need > MaxEntries || !condition || !conditionOfWords(*condition) || !deadline ||
            *deadline < 0 || *deadline > CardGroups::MaxDeadline || !cards)
            return std::nullopt;
        CardGroup group{static_cast<int>(*number),        std::move(*name),
                        static_cast<std::int32_t>(*need), {},
                        *conditionOfWords(*condition),    static_cast<int>(*deadline)};
        for (std::int64_t member = 0; member < *cards; ++member) {
            auto card = reader.bytes("card");
            if (!card)
                return std::nullopt;
            group.cards.push_back(std::move(*card));
        }
        game.groups.push_back(std::move(group));
    }
    if (form < 5)
        return game;
    const auto fields = reader.count("fields");
    if (!fields)
        return std::nullopt;
    for (std::int64_t entry = 0; entry < *fields; ++entry) {
        const auto column = reader.bytes("field");
        auto value = reader.bytes("value");
        if (!column || !value)
            return std::nullopt;
        // A value giveKept refuses makes the whole text damaged. A name that matches no field is
        // passed over: its value has been read already, so the next entry starts in its place.
        for (const GameField& field : keptByName())
            if (*column == field.column && giveKept(field, game, std::move(*value)))
                return std::nullopt;
    }
    return game;
}

} // namespace

std::string encodeKeptGameRecord(const KeptGameRecord& game) {
    Writer writer;
    writer.bytes("deck", game.deckName);
    writer.bytes("version", game.version);
    writer.number("started", game.started);
    writer.number("unrecorded", static_cast<std::int64_t>(game.unrecorded.size()));
    for (const PlayedGame& played : game.unrecorded) {
        writer.bytes("id", played.id);
        writer.bytes("deck", played.deckName);
        writer.bytes("list", played.listText);
        writer.bytes("version", played.version);
        writer.number("started", played.started);
        writer.number("ended", played.ended);
        writer.number("won", played.won ? 1 : 0);
        writer.bytes("note", played.note);
        writer.number("drawn", static_cast<std::int64_t>(played.drawn.size()));
        for (const std::string& card : played.drawn)
            writer.bytes("card", card);
        writer.number("left", static_cast<std::int64_t>(played.left.size()));
        for (const auto& [card, copies] : played.left) {
            writer.number("copies", copies);
            writer.bytes("card", card);
        }
        writer.number("groups", static_cast<std::int64_t>(played.groups.size()));
        for (const CardGroup& group : played.groups) {
            writer.number("number", group.number);
            writer.bytes("name", group.name);
            writer.number("need", group.need);
            writer.bytes("condition", conditionWords(group.condition));
            writer.number("deadline", group.deadline);
            writer.number("cards", static_cast<std::int64_t>(group.cards.size()));
            for (const std::string& card : group.cards)
                writer.bytes("card", card);
        }
        const auto byName = keptByName();
        // The count is written because the reading program may know other fields than this one and
        // still has to find where they end.
        writer.number("fields", static_cast<std::int64_t>(byName.size()));
        for (const GameField& field : byName) {
            writer.bytes("field", field.column);
            writer.bytes("value", field.text(played));
        }
    }
    writer.number("withdrawn", static_cast<std::int64_t>(game.withdrawn.size()));
    for (const std::string& id : game.withdrawn)
        writer.bytes("id", id);
    // Closes the text, so that one cut short, even between two whole parts, is told from a
    // complete one.
    writer.number("end", 0);
    return writer.take();
}

std::optional<KeptGameRecord> decodeKeptGameRecord(std::string_view text) {
    Reader reader(text);
    const int form = reader.header();
    if (form == 0)
        return std::nullopt;
    KeptGameRecord game;
    auto deck = reader.bytes("deck");
    auto version = reader.bytes("version");
    const auto started = reader.number("started");
    const auto unrecorded = reader.count("unrecorded");
    if (!deck || !version || !started || !unrecorded)
        return std::nullopt;
    game.deckName = std::move(*deck);
    game.version = std::move(*version);
    game.started = *started;
    for (std::int64_t result = 0; result < *unrecorded; ++result) {
        auto played = readGame(reader, form);
        if (!played)
            return std::nullopt;
        game.unrecorded.push_back(std::move(*played));
    }
    // The first form goes straight from its games to the end line, and its withdrawn list stays
    // empty.
    if (form >= 2) {
        const auto withdrawn = reader.count("withdrawn");
        if (!withdrawn)
            return std::nullopt;
        for (std::int64_t entry = 0; entry < *withdrawn; ++entry) {
            auto id = reader.bytes("id");
            if (!id)
                return std::nullopt;
            game.withdrawn.push_back(std::move(*id));
        }
    }
    const auto end = reader.number("end");
    // Bytes left after the end line are refused as well, such as the tail of a longer text beneath
    // a shorter one.
    if (!end || *end != 0 || !reader.atEnd())
        return std::nullopt;
    return game;
}

} // namespace zorvel::record
