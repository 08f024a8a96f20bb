#include "game/ResultLine.h"

namespace zorvel {

ResultLine resultLine(const record::Tally& tally, bool won, const std::string& change,
                      const std::string& shortChange, bool countInShortest) {
    const std::string result = won ? "won" : "lost";
    // Each number says what it counts: the games won, of the games played.
    const std::string count = std::to_string(tally.won) + " won of " + std::to_string(tally.games);
    return {{change + ": " + result + " (this deck: " + count + ")",
             shortChange + ": " + result + " (this deck: " + count + ")",
             shortChange + ": " + result + ", " + count,
             countInShortest ? std::string(won ? "Won: " : "Lost: ") + count
                             : shortChange + ": " + result}};
}

} // namespace zorvel
