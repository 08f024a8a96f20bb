#pragma once

#include "deck/DeckTracker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvel {

// What a game file holds, as plain values apart from the deck in play: copied while the player
// waits, encoded and written while the player plays on.
struct GameSnapshot {
    struct List {
        // Each row's count and name, in order.
        std::vector<std::pair<std::int32_t, std::string>> rows;
        int selected = -1;
    };
    std::int32_t total = 0;
    std::int32_t left = 0;
    List full;
    List deck;
    List drawn;
    CardGroups groups;
    CardGroups groupsAtStart;
    std::string opponent;
    WentFirst wentFirst = WentFirst::NotSaid;
};
GameSnapshot snapshotOf(const DeckTracker& deck);

// The game in progress kept in a file of its own, so that it survives a restart or a crash:
// the deck as loaded, the two lists with their rows in order, the counters, the groups and the
// opponent. The file
// is the program's own; what it holds is checked whole before any of it is believed.
std::string encodeGame(const DeckTracker& deck);
std::string encodeGame(const GameSnapshot& game);
// The game the text holds, or nothing when it is damaged, foreign or beyond any real game.
std::unique_ptr<DeckTracker> decodeGame(std::string_view text);

// The largest file of the kept game (its cards, or its place in the record beside them) that a
// start reads back.
inline constexpr std::uint64_t MaxKeptGameBytes = 64 * 1024 * 1024;

// Whether the deck's row texts alone pass what a start reads back: no file of it would be read.
bool beyondGameFileBound(const DeckTracker& deck);
// The game's text, or nothing when it would be larger than a start reads back.
std::optional<std::string> encodeGameWithinBound(const GameSnapshot& game);

// Replaces the file at once (a new file renamed over the old, never through a link): a reader,
// or a start after a crash, finds the old game or the new one, never a mix. Its folder is the
// user's alone, made so where it is new: false when it cannot be, or the file cannot be written.
bool writeGameText(const std::string& path, std::string_view text);
// The file's text, read only from a folder of the user's alone, within what a start reads back.
std::optional<std::string> readGameText(const std::string& path);
bool saveGame(const std::string& path, const DeckTracker& deck);
std::unique_ptr<DeckTracker> loadGame(const std::string& path);

} // namespace zorvel
