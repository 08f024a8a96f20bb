#include "deck/KeptGameFile.h"

#include "base/AsciiCase.h"
#include "base/Files.h"
#include "base/IntegerText.h"
#include "base/PathText.h"
#include "base/WrappingInt.h"
#include "deck/DeckRows.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvel {
namespace {

constexpr std::string_view Header = "ZORVEL GAME 1";
// A game with marked cards, of one group: read into the first of the groups.
constexpr std::string_view HeaderWithMarks = "ZORVEL GAME 2";
// A game with groups of the player's: the groups follow the lists. A game without is written as
// the first form, so that an earlier program still reads it.
constexpr std::string_view HeaderWithGroups = "ZORVEL GAME 3";
// Groups with a condition other than "at least", a deadline or a need of 0: each group says
// them too. Groups without are written as the third form, which earlier programs read.
constexpr std::string_view HeaderWithPlans = "ZORVEL GAME 4";
// A game whose opponent the player named, or who went first: the fourth form, then the
// opponent. A game without either is written as an earlier form.
constexpr std::string_view HeaderWithOpponent = "ZORVEL GAME 5";
// A condition as the fourth form writes it.
constexpr std::pair<Condition, char> ConditionCodes[] = {
    {Condition::AtLeast, 'L'}, {Condition::Exactly, 'E'}, {Condition::AtMost, 'M'}};
// Who went first as the fifth form writes it.
constexpr std::pair<WentFirst, char> WentFirstCodes[] = {
    {WentFirst::NotSaid, 'N'}, {WentFirst::Player, 'P'}, {WentFirst::Opponent, 'O'}};
constexpr std::size_t MaxRows = 1000000;
constexpr std::size_t MaxNameLength = 255;

GameSnapshot::List listOf(const RowList& list) {
    GameSnapshot::List result;
    result.rows.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row)
        result.rows.emplace_back(list.entry(row).Count, list.entry(row).CardName);
    result.selected = list.selected();
    return result;
}

void appendNumber(std::string& text, long long number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

void encodeList(std::string& text, std::string_view label, const GameSnapshot::List& list) {
    text += label;
    text += ' ';
    appendNumber(text, static_cast<long long>(list.rows.size()));
    text += ' ';
    appendNumber(text, list.selected);
    text += '\n';
    for (const auto& [count, name] : list.rows) {
        appendNumber(text, count);
        text += ' ';
        appendNumber(text, static_cast<long long>(name.size()));
        text += ' ';
        text += name;
        text += '\n';
    }
}

void appendSized(std::string& text, std::string_view name) {
    appendNumber(text, static_cast<long long>(name.size()));
    text += ' ';
    text += name;
    text += '\n';
}

bool hasPlans(const CardGroups& groups) {
    for (int number = 1; number <= CardGroups::Count; ++number) {
        const CardGroups::Group& group = groups.group(number);
        if (group.condition != Condition::AtLeast || group.deadline != 0 || group.need < 1)
            return true;
    }
    return false;
}

// "groups <label>", each group "group <number> <need> <length> <name>" (in the fourth form
// "group <number> <need> <condition> <deadline> <length> <name>", the condition L, E or M), then
// "members <cards>" and each card "<number> <length> <name>".
void encodeGroups(std::string& text, std::string_view label, const CardGroups& groups,
                  bool withPlans) {
    text += "groups ";
    text += label;
    text += '\n';
    std::size_t members = 0;
    for (int number = 1; number <= CardGroups::Count; ++number) {
        const CardGroups::Group& group = groups.group(number);
        text += "group ";
        appendNumber(text, number);
        text += ' ';
        appendNumber(text, group.need);
        text += ' ';
        if (withPlans) {
            for (const auto& [condition, code] : ConditionCodes)
                if (condition == group.condition)
                    text += code;
            text += ' ';
            appendNumber(text, group.deadline);
            text += ' ';
        }
        appendSized(text, group.name);
        members += groups.cardsOf(number).size();
    }
    text += "members ";
    appendNumber(text, static_cast<long long>(members));
    text += '\n';
    for (int number = 1; number <= CardGroups::Count; ++number)
        for (const std::string& card : groups.cardsOf(number)) {
            appendNumber(text, number);
            text += ' ';
            appendSized(text, card);
        }
}

// Reads the text line by line, every value checked as it comes.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    std::optional<std::string_view> line() {
        const auto end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view found = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return found;
    }
    // "<label> <value>"
    std::optional<std::int32_t> labelled(std::string_view label) {
        const auto text = line();
        if (!text || text->substr(0, label.size() + 1) != std::string(label) + " ")
            return std::nullopt;
        return number(text->substr(label.size() + 1));
    }
    static std::optional<std::int32_t> number(std::string_view text) {
        if (text.empty() || text.find_first_not_of("-0123456789") != std::string_view::npos)
            return std::nullopt;
        return parseInteger(text, IntegerSyntax::DecimalOnly);
    }
    // "<label> <rows> <selected>", then each row "<count> <length> <name>".
    bool list(std::string_view label, RowList& into) {
        const auto head = line();
        if (!head || head->substr(0, label.size() + 1) != std::string(label) + " ")
            return false;
        const std::string_view numbers = head->substr(label.size() + 1);
        const auto space = numbers.find(' ');
        if (space == std::string_view::npos)
            return false;
        const auto rows = number(numbers.substr(0, space));
        const auto selected = number(numbers.substr(space + 1));
        if (!rows || !selected || *rows < 0 || static_cast<std::size_t>(*rows) > MaxRows ||
            *selected < -1 || *selected >= *rows)
            return false;
        std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> read;
        read.reserve(static_cast<std::size_t>(*rows));
        for (std::int32_t row = 0; row < *rows; ++row) {
            const auto text = line();
            if (!text)
                return false;
            const auto first = text->find(' ');
            const auto second = text->find(' ', first == std::string_view::npos ? 0 : first + 1);
            if (first == std::string_view::npos || second == std::string_view::npos)
                return false;
            const auto count = number(text->substr(0, first));
            const auto length = number(text->substr(first + 1, second - first - 1));
            const std::string_view name = text->substr(second + 1);
            if (!count || *count == 0 || !length || *length < 0 ||
                static_cast<std::size_t>(*length) != name.size() || name.size() > MaxNameLength)
                return false;
            read.emplace_back(rowText(name, *count),
                              std::make_unique<TDeck>(std::string(name), *count));
        }
        into.replaceRows(std::move(read));
        into.setSelected(*selected);
        return true;
    }
    // "<length> <name>", the length exactly the name's, at most `maxLength`.
    static std::optional<std::string_view> sized(std::string_view text,
                                                 std::size_t maxLength = MaxNameLength) {
        const auto space = text.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        const auto length = number(text.substr(0, space));
        const std::string_view name = text.substr(space + 1);
        if (!length || *length < 0 || static_cast<std::size_t>(*length) != name.size() ||
            name.size() > maxLength)
            return std::nullopt;
        return name;
    }
    // "marked <names>", then each name "<length> <name>": at least one, none twice. The one
    // group of the second form is the first of the groups.
    bool marks(CardGroups& into) {
        const auto names = labelled("marked");
        if (!names || *names < 1 || static_cast<std::size_t>(*names) > MaxRows)
            return false;
        for (std::int32_t mark = 0; mark < *names; ++mark) {
            const auto text = line();
            const auto name = text ? sized(*text) : std::nullopt;
            if (!name || into.groupOf(std::string(*name)) != 0)
                return false;
            into.put(std::string(*name), 1);
        }
        return true;
    }
    // As encodeGroups writes them: every group in its order, each card once.
    bool groups(std::string_view label, CardGroups& into, bool withPlans) {
        const auto head = line();
        if (!head || *head != "groups " + std::string(label))
            return false;
        for (int expected = 1; expected <= CardGroups::Count; ++expected) {
            const auto text = line();
            if (!text || text->substr(0, 6) != "group ")
                return false;
            // The fields before the name, each followed by a space.
            std::string_view rest = text->substr(6);
            std::vector<std::string_view> fields;
            for (int field = 0; field < (withPlans ? 4 : 2); ++field) {
                const auto space = rest.find(' ');
                if (space == std::string_view::npos)
                    return false;
                fields.push_back(rest.substr(0, space));
                rest = rest.substr(space + 1);
            }
            const auto groupNumber = number(fields[0]);
            const auto need = number(fields[1]);
            const auto name = sized(rest);
            if (groupNumber != expected || !need || *need < (withPlans ? 0 : 1) ||
                *need > CardGroups::MaxNeed || !name || name->empty())
                return false;
            into.rename(expected, std::string(*name));
            into.setNeed(expected, *need);
            if (withPlans) {
                const auto deadline = number(fields[3]);
                const auto* code = std::find_if(
                    std::begin(ConditionCodes), std::end(ConditionCodes), [&](const auto& each) {
                        return fields[2] == std::string_view(&each.second, 1);
                    });
                if (code == std::end(ConditionCodes) || !deadline || *deadline < 0 ||
                    *deadline > CardGroups::MaxDeadline)
                    return false;
                into.setCondition(expected, code->first);
                into.setDeadline(expected, *deadline);
            }
        }
        const auto members = labelled("members");
        if (!members || *members < 0 || static_cast<std::size_t>(*members) > MaxRows)
            return false;
        for (std::int32_t member = 0; member < *members; ++member) {
            const auto text = line();
            const auto space = text ? text->find(' ') : std::string_view::npos;
            if (space == std::string_view::npos)
                return false;
            const auto groupNumber = number(text->substr(0, space));
            const auto name = sized(text->substr(space + 1));
            if (!groupNumber || *groupNumber < 1 || *groupNumber > CardGroups::Count || !name ||
                into.groupOf(std::string(*name)) != 0)
                return false;
            into.put(std::string(*name), *groupNumber);
        }
        return true;
    }
    // "opponent <length> <name>", then "first <code>", as the fifth form writes them.
    bool opponent(DeckTracker& into) {
        const auto text = line();
        if (!text || text->substr(0, 9) != "opponent ")
            return false;
        // A name as the player could have given it: one line, trimmed.
        const auto name = sized(text->substr(9), MaxOpponentLength);
        const auto first = line();
        if (!name || opponentName(std::string(*name)) != *name || !first || first->size() != 7 ||
            first->substr(0, 6) != "first ")
            return false;
        const auto* code =
            std::find_if(std::begin(WentFirstCodes), std::end(WentFirstCodes),
                         [&](const auto& each) { return each.second == first->back(); });
        if (code == std::end(WentFirstCodes))
            return false;
        into.Opponent = *name;
        into.WentFirst = code->first;
        return true;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A game this program could have written: names unique in each list, the deck list in its
// sorted order, one copy in each drawn row, every card part of the deck as loaded with its
// copies all accounted for, counters that agree with the lists, and groups only of cards of the
// deck.
bool isPlayable(const DeckTracker& deck) {
    std::unordered_map<std::string_view, std::int32_t> loaded, remaining, drawn;
    std::int32_t total = 0;
    for (int row = 0; row < deck.FullDeck.count(); ++row) {
        const TDeck& card = deck.FullDeck.entry(row);
        if (!loaded.emplace(card.CardName, card.Count).second)
            return false;
        total = wrappingAdd(total, card.Count);
    }
    std::int32_t left = 0;
    for (int row = 0; row < deck.DeckList.count(); ++row) {
        const TDeck& card = deck.DeckList.entry(row);
        if ((row > 0 && caselessLess(deck.DeckList.text(row), deck.DeckList.text(row - 1))) ||
            loaded.count(card.CardName) == 0 ||
            !remaining.emplace(card.CardName, card.Count).second)
            return false;
        left = wrappingAdd(left, card.Count);
    }
    for (int row = 0; row < deck.AuditList.count(); ++row) {
        const TDeck& card = deck.AuditList.entry(row);
        if (card.Count != 1 || loaded.count(card.CardName) == 0)
            return false;
        ++drawn[card.CardName];
    }
    // A card loaded with no copies or fewer (a list may take more away than it adds) is drawn
    // and put back by its own odd rules; every other card's copies are in one list or the other.
    for (const auto& [name, count] : loaded)
        if (count > 0 && wrappingAdd(remaining[name], drawn[name]) != count)
            return false;
    for (const CardGroups* groups : {&deck.Groups, &deck.GroupsAtStart})
        for (int number = 1; number <= CardGroups::Count; ++number)
            for (const std::string& name : groups->cardsOf(number))
                if (loaded.count(name) == 0)
                    return false;
    return total == deck.DeckTotal && left == deck.CardsLeft;
}

} // namespace

GameSnapshot snapshotOf(const DeckTracker& deck) {
    return {deck.DeckTotal,        deck.CardsLeft,         listOf(deck.FullDeck),
            listOf(deck.DeckList), listOf(deck.AuditList), deck.Groups,
            deck.GroupsAtStart,    deck.Opponent,          deck.WentFirst};
}

std::string encodeGame(const GameSnapshot& game) {
    std::size_t size = 64;
    for (const GameSnapshot::List* list : {&game.full, &game.deck, &game.drawn})
        for (const auto& row : list->rows)
            size += row.second.size() + 24;
    std::string text;
    text.reserve(size);
    const bool withOpponent = !game.opponent.empty() || game.wentFirst != WentFirst::NotSaid;
    const bool withGroups =
        withOpponent || game.groups.anyChoice() || game.groupsAtStart.anyChoice();
    const bool withPlans = withOpponent || hasPlans(game.groups) || hasPlans(game.groupsAtStart);
    text += withOpponent ? HeaderWithOpponent
            : withPlans  ? HeaderWithPlans
            : withGroups ? HeaderWithGroups
                         : Header;
    text += "\ntotal ";
    appendNumber(text, game.total);
    text += "\nleft ";
    appendNumber(text, game.left);
    text += '\n';
    encodeList(text, "full", game.full);
    encodeList(text, "deck", game.deck);
    encodeList(text, "drawn", game.drawn);
    if (withGroups) {
        encodeGroups(text, "now", game.groups, withPlans);
        encodeGroups(text, "at start", game.groupsAtStart, withPlans);
    }
    if (withOpponent) {
        text += "opponent ";
        appendSized(text, game.opponent);
        text += "first ";
        for (const auto& [wentFirst, code] : WentFirstCodes)
            if (wentFirst == game.wentFirst)
                text += code;
        text += '\n';
    }
    text += "end\n";
    return text;
}

std::string encodeGame(const DeckTracker& deck) {
    return encodeGame(snapshotOf(deck));
}

std::unique_ptr<DeckTracker> decodeGame(std::string_view text) {
    Reader reader(text);
    const auto header = reader.line();
    if (!header ||
        (*header != Header && *header != HeaderWithMarks && *header != HeaderWithGroups &&
         *header != HeaderWithPlans && *header != HeaderWithOpponent))
        return nullptr;
    const bool withOpponent = *header == HeaderWithOpponent;
    const bool withPlans = withOpponent || *header == HeaderWithPlans;
    const bool withGroups = withPlans || *header == HeaderWithGroups;
    auto deck = std::make_unique<DeckTracker>();
    const auto total = reader.labelled("total");
    const auto left = reader.labelled("left");
    if (!total || !left || !reader.list("full", deck->FullDeck) ||
        !reader.list("deck", deck->DeckList) || !reader.list("drawn", deck->AuditList) ||
        (*header == HeaderWithMarks && !reader.marks(deck->Groups)) ||
        (withGroups && (!reader.groups("now", deck->Groups, withPlans) ||
                        !reader.groups("at start", deck->GroupsAtStart, withPlans))) ||
        (withOpponent && !reader.opponent(*deck)))
        return nullptr;
    // The second form knew no start of its groups: the game started with them.
    if (*header == HeaderWithMarks)
        deck->GroupsAtStart = deck->Groups;
    const auto end = reader.line();
    if (!end || *end != "end" || !reader.atEnd())
        return nullptr;
    deck->DeckTotal = *total;
    deck->CardsLeft = *left;
    return isPlayable(*deck) ? std::move(deck) : nullptr;
}

// The row texts are never longer than the file that holds them: a deck whose texts pass the
// bound is known to be too large before a byte is copied or encoded.
bool beyondGameFileBound(const DeckTracker& deck) {
    return deck.textBytes() > MaxKeptGameBytes;
}

std::optional<std::string> encodeGameWithinBound(const GameSnapshot& game) {
    std::string text = encodeGame(game);
    if (text.size() > MaxKeptGameBytes)
        return std::nullopt;
    return text;
}

// The kept game is the user's alone: it lives in a folder no one else may write, so no one else
// can put a game there, or results for the record, for the next start to believe.
bool inPrivateFolder(const std::string& path) {
    const std::string folder = folderPart(path);
    return folder.empty() || files::createPrivateFolder(folder);
}

bool writeGameText(const std::string& path, std::string_view text) {
    return inPrivateFolder(path) && files::replaceFile(path, text, files::Links::Refuse);
}

std::optional<std::string> readGameText(const std::string& path) {
    if (!inPrivateFolder(path))
        return std::nullopt;
    return files::readWholeFile(path, MaxKeptGameBytes, files::Links::Refuse).content;
}

bool saveGame(const std::string& path, const DeckTracker& deck) {
    return writeGameText(path, encodeGame(deck));
}

std::unique_ptr<DeckTracker> loadGame(const std::string& path) {
    const auto content = readGameText(path);
    return content ? decodeGame(*content) : nullptr;
}

} // namespace zorvel
