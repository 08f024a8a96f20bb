#pragma once

namespace zorvel {

// Who began a game, as the player said it: the game in play holds it, the record keeps it.
enum class WentFirst { NotSaid, Player, Opponent };

} // namespace zorvel
