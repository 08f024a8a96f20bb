#pragma once

#include "record/GameRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorvel {

// The most opponents' deck kinds offered to complete a name from.
inline constexpr std::size_t MaxOpponentKinds = 500;

// The opponents' deck kinds the player has named in the record, the most recently played first,
// each once (as the record's figures group them, record::opponentKind: in its latest spelling),
// on one line as the game holds them (Windows-1252): to complete the next name from. A spelling
// the code page cannot hold is left out. It reads the record's games: for its work in the
// background (RecordWork), never on the window's thread.
std::vector<std::string> opponentKinds(record::GameRecord& record);

} // namespace zorvel
