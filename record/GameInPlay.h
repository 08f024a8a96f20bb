#pragma once

#include "record/GameRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel::record {

// What the record needs to know of the game in play beyond its cards, kept beside the kept
// game for the next start: the deck list's name and version, when the game started, the
// results the record could not take yet, and the games taken back that it could not give up
// yet.
struct GameInPlay {
    std::string deckName;
    std::string version;
    std::int64_t started = 0;
    std::vector<PlayedGame> unrecorded;
    // Their identities.
    std::vector<std::string> withdrawn;
};

std::string encodeGameInPlay(const GameInPlay& game);
// Nothing when the text is damaged or foreign: a start believes all of it or none.
std::optional<GameInPlay> decodeGameInPlay(std::string_view text);

// The largest such file a start reads back.
inline constexpr std::uint64_t MaxGameInPlayBytes = 16 * 1024 * 1024;

} // namespace zorvel::record
