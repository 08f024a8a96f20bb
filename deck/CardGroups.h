#pragma once

#include "deck/RowList.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zorvel {

// The player's plan for a deck: up to four groups of its cards, each with a name and how many of
// it the player needs ("at least 2 of these"). A card is in one group at most. Names are in
// Windows-1252, as every text of the deck.
class CardGroups {
public:
    static constexpr int Count = 4;
    static constexpr std::int32_t MaxNeed = 3;
    // A name longer than this is cut: it labels a row of a narrow window.
    static constexpr std::size_t MaxNameLength = 40;

    struct Group {
        std::string name;
        std::int32_t need = 1;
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
    // Kept within 1 and MaxNeed.
    void setNeed(int number, std::int32_t need);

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
