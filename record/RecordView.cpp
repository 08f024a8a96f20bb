#include "record/RecordView.h"

#include <algorithm>

namespace zorvel::record {

RecordView readView(GameRecord& record, Since since, const std::optional<std::string>& deck,
                    const std::optional<std::string>& version) {
    const GameRecord::ReadMoment moment(record);
    RecordView view;
    view.since = since;
    view.decks = record.decks(since);
    if (view.decks.empty())
        return view;
    const std::vector<GameSummary> everyDecksGames = record.gamesOfEveryDeck(since);
    view.everyDeckMatchups = matchups(everyDecksGames);
    view.mix = opponentMix(everyDecksGames, MixGames);
    const bool deckShown =
        deck && std::any_of(view.decks.begin(), view.decks.end(),
                            [&deck](const DeckSummary& shown) { return shown.name == *deck; });
    view.deck = deckShown ? *deck : view.decks.front().name;
    view.versions = record.versions(*view.deck, since);
    view.groups = record.deckGroups(*view.deck);
    view.deckGames = record.games(*view.deck, std::nullopt, since);
    if (version && std::any_of(view.versions.begin(), view.versions.end(),
                               [&version](const VersionSummary& shown) {
                                   return shown.version == *version && shown.tally.games > 0;
                               })) {
        view.version = version;
        view.games = record.games(*view.deck, version, since);
    } else {
        view.games = view.deckGames;
    }
    view.cards = cardsOfDeck(view.versions, view.games, view.version);
    view.groupEffects = groupsOfDeck(view.groups, view.games);
    view.matchups = matchups(view.games);
    view.expected = expectedRate(view.matchups, view.mix);
    return view;
}

} // namespace zorvel::record
