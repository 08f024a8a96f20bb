/*
 * Gathers everything one view of the record shows, within a single ReadMoment. readView first
 * lists the decks with the versions each counts, then settles which deck and version are shown,
 * and derives the card, group and matchup figures from that one set of games. The helpers narrow a
 * deck's games to those that count and build the comparison. They read the view as filled so far,
 * so the order of the steps matters.
 */
#include "record/RecordView.h"

#include <algorithm>
#include <utility>

namespace zorvel::record {
namespace {

Tally tallyOf(const std::vector<GameSummary>& games) {
    Tally tally;
    for (const GameSummary& game : games) {
        ++tally.games;
        tally.won += game.won ? 1 : 0;
    }
    return tally;
}

// A deck's games of the versions that count, in the period, newest first, and where they count
// since the last change, the version it brought in (empty: the deck has no games). Since the
// last change is judged over all the deck's games, whatever the period.
struct CountedGames {
    std::vector<GameSummary> games;
    std::string lastChange;
};
// For the last change, the period is withheld from the query and applied afterwards. If the newest
// counted game ended at 50 with version B and since is 60, lastChange is B while games comes back
// empty.
CountedGames countedGames(GameRecord& record, const std::string& deck,
                          const VersionsCounted& counted, Since since) {
    const bool sinceLastChange = counted.which == VersionsCounted::Which::SinceLastChange;
    CountedGames result{
        gamesCounted(record.games(deck, std::nullopt, sinceLastChange ? std::nullopt : since),
                     counted),
        {}};
    // Must come before the erase below, which may remove the very game that names the version. It
    // relies on the games being newest first.
    if (sinceLastChange && !result.games.empty())
        result.lastChange = result.games.front().version;
    // A game that ended exactly at since stays.
    if (since)
        std::erase_if(result.games,
                      [&since](const GameSummary& game) { return game.ended < *since; });
    return result;
}

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged;
// null where no version has the digest.
const VersionSummary* versionIn(const std::vector<VersionSummary>& versions,
                                const std::string& digest) {
    const auto found =
        std::find_if(versions.begin(), versions.end(), [&digest](const VersionSummary& version) {
            return version.version == digest;
        });
    return found == versions.end() ? nullptr : &*found;
}

// The list a deck's games were last played with: its newest game's version's.
std::string newestList(const std::vector<VersionSummary>& versions,
                       const std::vector<GameSummary>& newestFirst) {
    // Without games, or with a version that is not in the list, the result is an empty text, which
    // shownComparison takes as a list not known.
    const VersionSummary* newest =
        newestFirst.empty() ? nullptr : versionIn(versions, newestFirst.front().version);
    return newest ? newest->listText : std::string();
}

ComparisonShown shownComparison(ComparisonAsked asked, const ComparedSide& first,
                                const ComparedSide& second) {
    // The flag says whether both lists are known; the games are compared either way.
    return {std::move(asked), !first.listText.empty() && !second.listText.empty(),
            compare(first, second)};
}

// Gives nothing where either version is absent, has no games in the view's tally, or is the same
// as the other. It takes asked by value because the sides may change places.
std::optional<ComparisonShown> comparisonOfVersions(GameRecord& record, const RecordView& view,
                                                    ComparisonAsked asked) {
    const auto place = [&view](const std::string& digest) {
        return std::find_if(view.versions.begin(), view.versions.end(),
                            [&digest](const VersionSummary& version) {
                                return version.version == digest && version.tally.games > 0;
                            });
    };
    auto first = place(asked.first);
    auto second = place(asked.second);
    if (first == view.versions.end() || second == view.versions.end() || first == second)
        return std::nullopt;
    // The side further down view.versions becomes the first, whichever way it was asked: places 1
    // and 3 become 3 and 1. The digests in asked are swapped along with the iterators, so each
    // keeps naming its own side's games.
    if (first < second) {
        std::swap(first, second);
        std::swap(asked.first, asked.second);
    }
    const auto firstGames = record.games(*view.deck, first->version, view.since);
    const auto secondGames = record.games(*view.deck, second->version, view.since);
    return shownComparison(std::move(asked), {firstGames, first->listText},
                           {secondGames, second->listText});
}

std::optional<ComparisonShown> comparisonOfDecks(GameRecord& record, const RecordView& view,
                                                 ComparisonAsked asked) {
    const auto other =
        std::find_if(view.decks.begin(), view.decks.end(),
                     [&asked](const DeckSummary& deck) { return deck.name == asked.second; });
    // The first side must be the deck shown, since its games and list are taken from the view and
    // not read again.
    if (asked.first != *view.deck || asked.second == asked.first || other == view.decks.end())
        return std::nullopt;
    // The other deck's place in view.decks is also its place in countedOfDecks, so its games are
    // narrowed by its own choice of versions, not by that of the deck shown.
    const auto otherGames =
        countedGames(record, asked.second, view.countedOfDecks[other - view.decks.begin()],
                     view.since)
            .games;
    // Uses deckGames rather than games, so picking a single version to look at does not narrow a
    // comparison of decks.
    const std::string firstList = newestList(view.versions, view.deckGames);
    const std::string secondList = newestList(record.versions(asked.second), otherGames);
    return shownComparison(std::move(asked), {view.deckGames, firstList}, {otherGames, secondList});
}

} // namespace

RecordView readView(GameRecord& record, Since since, const std::optional<std::string>& deck,
                    const std::optional<std::string>& version,
                    const std::optional<ComparisonAsked>& compared) {
    // Held until the return, so that the reads made by the helpers fall within it too.
    const GameRecord::ReadMoment moment(record);
    RecordView view;
    view.since = since;
    view.decks = record.decks(since);
    // One entry is added for each deck, in the same order, which lets a single index serve both
    // vectors later. A deck that does not count all its versions has its tally replaced by one
    // over the games that count.
    for (DeckSummary& shown : view.decks) {
        view.countedOfDecks.push_back(record.versionsCounted(shown.name));
        if (view.countedOfDecks.back().which != VersionsCounted::Which::AllVersions)
            shown.tally =
                tallyOf(countedGames(record, shown.name, view.countedOfDecks.back(), since).games);
    }
    // Past this point view.deck is always set, and the comparisons dereference it without asking.
    if (view.decks.empty())
        return view;
    // Taken over every deck for the period, so these two figures do not depend on the deck or
    // version shown.
    const std::vector<GameSummary> everyDecksGames = record.gamesOfEveryDeck(since);
    view.everyDeckMatchups = matchups(everyDecksGames);
    view.mix = opponentMix(everyDecksGames, MixGames);
    const auto deckShown =
        deck ? std::find_if(view.decks.begin(), view.decks.end(),
                            [&deck](const DeckSummary& shown) { return shown.name == *deck; })
             : view.decks.end();
    // No deck asked for, or one that is not in the list, falls back to the first deck.
    const std::size_t deckPlace = deckShown == view.decks.end()
                                      ? 0
                                      : static_cast<std::size_t>(deckShown - view.decks.begin());
    view.deck = view.decks[deckPlace].name;
    view.versions = record.versions(*view.deck, since);
    view.counted = view.countedOfDecks[deckPlace];
    view.groups = record.deckGroups(*view.deck);
    CountedGames counted = countedGames(record, *view.deck, view.counted, since);
    view.deckGames = std::move(counted.games);
    view.lastChange = std::move(counted.lastChange);
    view.countedTally = tallyOf(view.deckGames);
    // A version is shown only if it has games in the period; otherwise view.version stays empty
    // and the deck's counted games are used. The version's own games are read directly, even where
    // the deck's choice does not count that version.
    if (version && std::any_of(view.versions.begin(), view.versions.end(),
                               [&version](const VersionSummary& shown) {
                                   return shown.version == *version && shown.tally.games > 0;
                               })) {
        view.version = version;
        view.games = record.games(*view.deck, version, since);
    } else {
        view.games = view.deckGames;
    }
    // Passes view.version, not the version asked for, so that the cards match the games actually
    // shown after a fallback.
    view.cards = cardsOfDeck(view.versions, view.games, view.version);
    view.groupEffects = groupsOfDeck(view.groups, view.games);
    view.matchups = matchups(view.games);
    view.expected = expectedRate(view.matchups, view.mix);
    // Comes last because both comparisons read the deck, period, versions and games already placed
    // in the view. The result may still be empty where the request does not fit them.
    if (compared)
        view.comparison = compared->of == ComparisonAsked::Of::Versions
                              ? comparisonOfVersions(record, view, *compared)
                              : comparisonOfDecks(record, view, *compared);
    return view;
}

} // namespace zorvel::record
