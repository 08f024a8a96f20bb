#include "game/OpponentKinds.h"

#include "base/CodePage1252.h"
#include "deck/DeckTracker.h"
#include "record/Matchups.h"

#include <set>
#include <utility>

namespace zorvel {
namespace {

// Every opponent named in the record (UTF-8), after those owed to it, the most recent game
// first: the light reading of every deck's games, without their cards or groups.
std::vector<std::string> namedOpponents(const std::vector<std::string>& owed,
                                        record::GameRecord& record) {
    std::vector<std::string> opponents = owed;
    for (record::GameSummary& game : record.gamesOfEveryDeck())
        if (!game.opponent.empty())
            opponents.push_back(std::move(game.opponent));
    return opponents;
}

} // namespace

std::vector<std::string> opponentKinds(const std::vector<std::string>& owed,
                                       record::GameRecord& record) {
    std::vector<std::string> kinds;
    // By the kind the record's figures group the names by.
    std::set<std::string> seen;
    for (const std::string& utf8 : namedOpponents(owed, record)) {
        std::string kind = utf8To1252(utf8).value_or(utf8);
        if (utf8From1252(kind) != utf8)
            continue;
        kind = opponentName(std::move(kind));
        if (kind.empty() || !seen.insert(record::opponentKind(utf8)).second)
            continue;
        kinds.push_back(std::move(kind));
        if (kinds.size() == MaxOpponentKinds)
            break;
    }
    return kinds;
}

} // namespace zorvel
