#pragma once

#include "record/GameRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorvel {

// The most opponents' deck kinds offered to complete a name from.
inline constexpr std::size_t MaxOpponentKinds = 500;

// The opponents' deck kinds the player has named, the most recently played first: those of the
// results still owed to the record (`owed`, UTF-8, Game::owedOpponents), then the record's;
// each once (as the record's figures group them, record::opponentKind: in its latest spelling),
// on one line as the game holds them (Windows-1252): to complete the next name from. A spelling
// the code page cannot hold is left out. It reads the record's games: for its work in the
// background (RecordWork), never on the window's thread.
std::vector<std::string> opponentKinds(const std::vector<std::string>& owed,
                                       record::GameRecord& record);

} // namespace zorvel
