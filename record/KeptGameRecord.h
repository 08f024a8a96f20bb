#pragma once

#include "deck/KeptGameFile.h"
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
struct KeptGameRecord {
    std::string deckName;
    std::string version;
    std::int64_t started = 0;
    std::vector<PlayedGame> unrecorded;
    // Their identities.
    std::vector<std::string> withdrawn;
};

std::string encodeKeptGameRecord(const KeptGameRecord& game);
// Nothing when the text is damaged or foreign: a start believes all of it or none.
std::optional<KeptGameRecord> decodeKeptGameRecord(std::string_view text);

} // namespace zorvel::record
