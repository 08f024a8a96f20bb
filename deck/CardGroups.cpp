/*
 * Keeps cards sorted into numbered groups, each with a plan, and counts how many cards of a group
 * are left or drawn. Membership is a single map from card name to group number, which is what
 * holds a card to one group. Group numbers start at 1 and are clamped on the way in, while 0 is
 * the answer for a card in no group. The counts are not stored: they are worked out at each call
 * from the map and the caller's row list.
 */
#include "deck/CardGroups.h"

#include "base/CodePage1252.h"
#include "base/WrappingInt.h"

#include <algorithm>

namespace zorvel {
namespace {

// Both conversions read this table, so a word changed here no longer matches texts stored with the
// old one.
constexpr std::pair<Condition, const char*> ConditionNames[] = {{Condition::AtLeast, "at least"},
                                                                {Condition::Exactly, "exactly"},
                                                                {Condition::AtMost, "at most"}};

} // namespace

std::string conditionWords(Condition condition) {
    for (const auto& [each, words] : ConditionNames)
        if (each == condition)
            return words;
    return "at least";
}

// The match is exact, capitals and spaces included: "At least" gives no condition.
std::optional<Condition> conditionOfWords(std::string_view words) {
    for (const auto& [each, name] : ConditionNames)
        if (words == name)
            return each;
    return std::nullopt;
}

std::string planMark(Condition condition, std::int32_t need, int deadline) {
    const char* sign = condition == Condition::AtLeast   ? ">="
                       : condition == Condition::Exactly ? "="
                                                         : "<=";
    std::string text = sign + std::to_string(need);
    // 0 stands for no deadline, so the text then ends at the count.
    if (deadline > 0)
        text += " by " + std::to_string(deadline);
    return text;
}

std::string planText(Condition condition, std::int32_t need, int deadline) {
    std::string text = conditionWords(condition) + " " + std::to_string(need);
    if (deadline > 0)
        text += " by turn " + std::to_string(deadline);
    return text;
}

CardGroups::CardGroups() {
    for (int number = 1; number <= Count; ++number)
        groups_[index(number)].name = defaultName(number);
}

std::string CardGroups::defaultName(int number) {
    return "Group " + std::to_string(numberWithin(number));
}

// 0 becomes 1 and 9 becomes 4, so index() stays within the array.
int CardGroups::numberWithin(int number) {
    return std::clamp(number, 1, Count);
}

void CardGroups::rename(int number, std::string name) {
    // Cleaned before the test for empty, so a name with nothing left after cleaning gets the
    // default too.
    name = oneLineName(std::move(name), MaxNameLength);
    groups_[index(number)].name = name.empty() ? defaultName(number) : std::move(name);
}

void CardGroups::setNeed(int number, std::int32_t need) {
    groups_[index(number)].need = std::clamp<std::int32_t>(need, 0, MaxNeed);
}

void CardGroups::setCondition(int number, Condition condition) {
    // A value outside the three, as a cast could give, is the first.
    const bool known = condition == Condition::Exactly || condition == Condition::AtMost;
    groups_[index(number)].condition = known ? condition : Condition::AtLeast;
}

void CardGroups::setDeadline(int number, int deadline) {
    groups_[index(number)].deadline = std::clamp(deadline, 0, MaxDeadline);
}

std::string CardGroups::planText(int number) const {
    const Group& group = groups_[index(number)];
    // The qualifier reaches the free function; a bare planText would find this member, which takes
    // only a number.
    return zorvel::planText(group.condition, group.need, group.deadline);
}

int CardGroups::groupOf(const std::string& card) const {
    const auto found = members_.find(card);
    return found == members_.end() ? 0 : found->second;
}

void CardGroups::toggle(const std::string& card, int number) {
    // Clamped before the comparison, since the map holds clamped numbers: with 9, a card in group
    // 4 has to match and leave.
    number = numberWithin(number);
    if (groupOf(card) == number)
        members_.erase(card);
    else
        members_[card] = number;
}

void CardGroups::put(const std::string& card, int number) {
    members_[card] = numberWithin(number);
}

std::vector<std::string> CardGroups::cardsOf(int number) const {
    number = numberWithin(number);
    std::vector<std::string> cards;
    for (const auto& [card, group] : members_)
        if (group == number)
            cards.push_back(card);
    return cards;
}

bool CardGroups::hasCards(int number) const {
    number = numberWithin(number);
    return std::any_of(members_.begin(), members_.end(),
                       [number](const auto& member) { return member.second == number; });
}

// A group with a changed name or need but no cards is left out.
std::vector<int> CardGroups::usedNumbers() const {
    std::vector<int> used;
    for (int number = 1; number <= Count; ++number)
        if (hasCards(number))
            used.push_back(number);
    return used;
}

// Compares with a fresh object, so a deadline or condition counts too, and a name typed the same
// as the default does not.
bool CardGroups::anyChoice() const {
    return !(*this == CardGroups());
}

std::int32_t CardGroups::leftIn(const RowList& deck, int number) const {
    number = numberWithin(number);
    std::int32_t left = 0;
    // Each member is looked up once, which relies on a deck list having one row per card. A card
    // without a row adds nothing, and a negative count is taken as 0: rows of 3 and -2 give 3.
    for (const auto& [card, group] : members_)
        if (group == number)
            if (const int row = deck.findName(card); row >= 0)
                left = wrappingAdd(left, std::max(0, deck.entry(row).Count));
    return left;
}

std::int32_t CardGroups::drawnIn(const RowList& drawn, int number, int firstRows) const {
    // Clamping also keeps the number off 0, which would match every card in no group.
    number = numberWithin(number);
    std::int32_t count = 0;
    // A negative firstRows reads the whole list, and one beyond the end is cut to its length.
    const int rows = firstRows < 0 ? drawn.count() : std::min(firstRows, drawn.count());
    // The drawn list may hold a name on many rows: its rows are read, not its names looked up.
    for (int row = 0; row < rows; ++row)
        if (const TDeck& card = drawn.entry(row); groupOf(card.CardName) == number)
            count = wrappingAdd(count, std::max(0, card.Count));
    return count;
}

// A row with a count of 0 still keeps its card in the group. Names and plans of the groups stay,
// even when the last card leaves.
void CardGroups::keepOnlyCardsOf(const RowList& fullDeck) {
    std::erase_if(members_,
                  [&fullDeck](const auto& member) { return fullDeck.findName(member.first) < 0; });
}

std::size_t CardGroups::textBytes() const {
    std::size_t bytes = 0;
    for (const Group& group : groups_)
        bytes += group.name.size();
    for (const auto& [card, number] : members_)
        bytes += card.size();
    return bytes;
}

} // namespace zorvel
