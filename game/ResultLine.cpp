#include "game/ResultLine.h"

namespace zorvel {

ResultLine resultLine(const record::Tally& tally, bool won, const std::string& opponent,
                      const std::string& change, const std::string& shortChange,
                      bool countInShortest) {
    // Each number says what it counts: the games won, of the games played.
    const std::string count = std::to_string(tally.won) + " won of " + std::to_string(tally.games);
    const auto wordings = [&](const std::string& against) {
        const std::string result = (won ? "won" : "lost") + against;
        return std::vector<std::string>{change + ": " + result + " (this deck: " + count + ")",
                                        shortChange + ": " + result + " (this deck: " + count + ")",
                                        shortChange + ": " + result + ", " + count,
                                        countInShortest
                                            ? (won ? "Won" : "Lost") + against + ": " + count
                                            : shortChange + ": " + result};
    };
    std::vector<std::string> plain = wordings("");
    if (opponent.empty())
        return {std::move(plain)};
    // Where the name does not fit, the shortest wordings without it.
    std::vector<std::string> named = wordings(" against " + opponent);
    named.insert(named.end(), plain.end() - 2, plain.end());
    return {std::move(named)};
}

} // namespace zorvel
