#pragma once

#include "deck/RowList.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel {

// How a group's cards drawn in a game are judged: at least, exactly or at most a count of them.
enum class Condition { AtLeast, Exactly, AtMost };

// "at least", "exactly", "at most": as the player reads and hears them, and as stored.
std::string conditionWords(Condition condition);
// The condition these words say, if any.
std::optional<Condition> conditionOfWords(std::string_view words);
// "at least 2", "at most 1 by turn 3": a group's plan as the player reads and hears it.
std::string planText(Condition condition, std::int32_t need, int deadline);
// ">=2", "=1", "<=1 by 3": the same in a few characters, for a narrow line.
std::string planMark(Condition condition, std::int32_t need, int deadline);

// The player's plan for a deck: up to four groups of its cards, each with a name, how many of it
// the player needs ("at least 2 of these", "at most 1"), and the turn by which, if any. A card is
// in one group at most. Names are in Windows-1252, as every text of the deck.
class CardGroups {
public:
    static constexpr int Count = 4;
    static constexpr std::int32_t MaxNeed = 3;
    // A deadline is turn 1 to this, or none.
    static constexpr int MaxDeadline = 10;
    // A name longer than this is cut: it labels a row of a narrow window.
    static constexpr std::size_t MaxNameLength = 40;

    struct Group {
        std::string name;
        // The count the condition asks for.
        std::int32_t need = 1;
        Condition condition = Condition::AtLeast;
        // The turn from now by which the condition is to hold; 0 for none (every turn).
        int deadline = 0;
        friend bool operator==(const Group&, const Group&) = default;
    };

    CardGroups();

    // "Group 1" to "Group 4".
    static std::string defaultName(int number);

    // 1 to Count for a number in range, else the nearest: a caller's number is never trusted.
    static int numberWithin(int number);

    const Group& group(int number) const { return groups_[index(number)]; }
    // Kept to one line of at most MaxNameLength characters; a blank name gives the group its
    // default name back.
    void rename(int number, std::string name);
    // Kept within 0 and MaxNeed.
    void setNeed(int number, std::int32_t need);
    void setCondition(int number, Condition condition);
    // Kept within 0 (none) and MaxDeadline.
    void setDeadline(int number, int deadline);
    // The group's plan as planText says it.
    std::string planText(int number) const;

    // 0 for a card in no group.
    int groupOf(const std::string& card) const;
    // Into the group, moved from another; a card already in that group leaves it.
    void toggle(const std::string& card, int number);
    // Into the group whatever it was in.
    void put(const std::string& card, int number);
    // The group's cards by name.
    std::vector<std::string> cardsOf(int number) const;
    bool hasCards(int number) const;
    // The groups with cards, in their order.
    std::vector<int> usedNumbers() const;
    bool anyCards() const { return !members_.empty(); }
    // Whether any group differs from a new one: cards, a name or a need of the player's.
    bool anyChoice() const;
    // The bytes of the names it holds: what keeping a copy of it costs.
    std::size_t textBytes() const;

    // The cards left of a group in `deck`.
    std::int32_t leftIn(const RowList& deck, int number) const;
    // The cards of a group in the drawn list `drawn`: what this game has drawn of it; in its
    // first `firstRows` rows alone where that is given.
    std::int32_t drawnIn(const RowList& drawn, int number, int firstRows = -1) const;
    // A card no longer in the deck list leaves its group.
    void keepOnlyCardsOf(const RowList& fullDeck);

    friend bool operator==(const CardGroups&, const CardGroups&) = default;

private:
    static std::size_t index(int number) {
        return static_cast<std::size_t>(numberWithin(number) - 1);
    }

    std::array<Group, Count> groups_;
    std::map<std::string, int> members_;
};

} // namespace zorvel
