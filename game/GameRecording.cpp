// A game's results going into the record of games, and coming back out of it by undo and redo.
#include "game/Game.h"

#include "base/CodePage1252.h"
#include "base/RandomId.h"
#include "base/UtcTime.h"
#include "record/DeckVersion.h"

namespace zorvel {

// A `result` of 0 marks a step that carries no result, so it gives no line. The stand comes first
// because taking a result out of the record replaces the stored game with the record's own copy,
// and the tally must already count the change. If the record cannot follow, the error leaves here
// and no line is returned.
std::optional<ResultLine> Game::resultStands(std::uint64_t result, bool standing) {
    if (result == 0)
        return std::nullopt;
    results_.stand(result, standing);
    const record::PlayedGame* game = results_.game(result);
    if (!game)
        return std::nullopt;
    if (standing)
        return resultLine(results_.deckTally(game->deckName), game->won, game->opponent,
                          "Result brought back", "Brought back", false);
    return resultLine(results_.deckTally(game->deckName), game->won, game->opponent,
                      "Result taken back", "Taken back", false);
}

// The order matters: the game is described before the reset, which starts the next one in the same
// deck. Its number goes to the reset so that undo can name the result. The add comes last because
// it may raise, and by then the next game is in play. Name and opponent are copied first, since
// the add moves the game away.
ResultLine Game::recordResult(bool won) {
    const std::uint64_t number = results_.nextNumber();
    record::PlayedGame game = playedGame(won);
    const std::string deckName = game.deckName;
    const std::string opponent = game.opponent;
    resetFor(number);
    results_.add(number, std::move(game));
    return resultLine(results_.deckTally(deckName), won, opponent, "Game recorded", "Recorded",
                      true);
}

// The record's text is UTF-8, for every program that reads it.
std::string Game::deckListUtf8() const {
    return utf8From1252(record::deckListText(deck_->FullDeck));
}

std::string Game::deckName() const {
    if (deck_->FullDeck.count() == 0)
        return {};
    // Tallies go by this name, so games of unnamed decks are counted together.
    return deck_->DeckName.empty() ? "Restored deck" : deck_->DeckName;
}

record::PlayedGame Game::playedGame(bool won) const {
    record::PlayedGame game;
    game.id = randomId();
    game.deckName = deckName();
    game.listText = deckListUtf8();
    // Taken from the same UTF-8 text that is stored, so version and list agree.
    game.version = record::deckVersion(game.listText);
    game.started = deck_->GameStarted;
    game.ended = secondsNow();
    game.won = won;
    // The drawn list keeps the order of the draws; a card put back left it.
    for (int row = 0; row < deck_->AuditList.count(); ++row)
        game.drawn.push_back(utf8From1252(deck_->AuditList.entry(row).CardName));
    for (int row = 0; row < deck_->DeckList.count(); ++row)
        game.left.emplace_back(utf8From1252(deck_->DeckList.entry(row).CardName),
                               deck_->DeckList.entry(row).Count);
    game.groups = recordGroupsOf(deck_->GroupsAtStart, false);
    game.opponent = utf8From1252(deck_->Opponent);
    game.wentFirst = deck_->WentFirst;
    return game;
}

record::GameRecord& Game::record() {
    return results_.record();
}

bool Game::recordWorkEnded() {
    // Results go first; the answer speaks of them alone, not of the groups.
    const bool resultsWentIn = results_.recordWorkEnded();
    recordedGroups_.keepOwedQuietly();
    return resultsWentIn;
}

std::optional<std::string> Game::takeRecordNotice() {
    return results_.takeNotice();
}

} // namespace zorvel
