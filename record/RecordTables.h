#pragma once

#include "record/GameRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel::record {

class Database;
class Statement;

// The record's own tables as its reads and writes share them.

// Where a deck's groups or a game's are kept: the groups, their cards, and the column that says
// whose they are.
struct GroupTables {
    const char* groups;
    const char* cards;
    const char* owner;
};
constexpr GroupTables DeckGroups{"deck_groups", "deck_group_cards", "deck"};
constexpr GroupTables GameGroups{"game_groups", "game_group_cards", "game"};

// The groups of each owner that the query `owners` names (its parameters bound by `bind`), by
// the owner's row, each owner's by number.
std::map<std::int64_t, std::vector<CardGroup>>
readGroups(Database& db, const GroupTables& tables, const std::string& owners,
           const std::function<void(Statement&)>& bind);

// What a game is read back by: its row, each field the record reads (gameFields), and the
// computer it was played on as `computer` gives it: as kept, or by the name it last gave, or
// by its identity before it gave one (empty for this one).
std::string readingGames(std::string_view computer);
constexpr std::string_view ComputerAsKept = "g.computer";
constexpr std::string_view ComputerByName =
    "CASE g.computer WHEN '' THEN '' ELSE coalesce(nullif((SELECT name FROM computers"
    " WHERE id = g.computer), ''), g.computer) END";

// The game read by readingGames. A text not as Zorvel writes it, which the record's own rules
// let pass, is read as not said.
PlayedGame gameRead(const Statement& query);

} // namespace zorvel::record
