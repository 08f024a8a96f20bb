/*
 * Reads recorded games back out of SQLite and shapes the rows into games, decks, versions and
 * groups. The queries are put together from shared pieces of SQL whose parameters keep one
 * numbering: ?1 the deck's name, ?2 a version's digest, ?3 the beginning of the period. A game's
 * own columns are listed by readingGames and taken up in the same order by gameRead; drawn cards
 * and groups come from further queries and are matched to their games by row. Where several
 * queries must agree with each other, a ReadMoment holds one read transaction around them, and
 * moments may nest.
 */
#include "record/GameRecord.h"

#include "base/UtcTime.h"

#include "record/DeckVersion.h"
#include "record/GameFields.h"
#include "record/RecordTables.h"
#include "record/Sqlite.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <tuple>

namespace zorvel::record {
namespace {

// Whether a game `g` ended within the period the parameter ?3 begins: its end and the period's
// beginning are both times in UTC text, which sort as the times do.
constexpr const char* EndedSince = "(?3 IS NULL OR g.ended >= ?3)";

// The games of a deck, or of one of its versions, within a period.
const std::string GamesOfDeck =
    std::string(" FROM games g JOIN versions v ON v.id = g.version JOIN decks d ON d.id = v.deck"
                " WHERE d.name = ?1 AND (?2 IS NULL OR v.digest = ?2) AND ") +
    EndedSince;

// Without a period this gives null, which EndedSince lets every game pass.
std::optional<std::string> sinceText(Since since) {
    return since ? std::optional(utcText(*since)) : std::nullopt;
}

// Binds all three parameters of GamesOfDeck. A null version or period switches its own condition
// off, so one text of SQL serves every mix of filters.
void bindDeck(Statement& query, const std::string& deckName,
              const std::optional<std::string>& version, Since since = std::nullopt) {
    query.bind(1, deckName);
    query.bind(2, version);
    query.bind(3, sinceText(since));
}

// The games of the query `from` over g, v and d (its parameters bound by `bind`) in the order
// `order`, with their cards drawn, and their places by row.
struct GamesRead {
    std::vector<PlayedGame> games;
    // Holds positions in `games`, not pointers: the vector moves its elements as it grows, while
    // their positions stay.
    std::map<std::int64_t, std::size_t> byRow;
};
GamesRead readGames(Database& db, const std::string& from, const std::string& order,
                    const std::function<void(Statement&)>& bind) {
    GamesRead read;
    // `from` has to name the tables g, v and d, since the selected fields, the order and the
    // second query below all refer to them by these letters.
    Statement query(db, readingGames(ComputerByName) + from + order);
    bind(query);
    while (query.step()) {
        // The size before the push is the place the game is about to take: if the first row read
        // is 57, byRow[57] is 0.
        read.byRow[query.number(0)] = read.games.size();
        read.games.push_back(gameRead(query));
    }
    // The same joins and conditions are used again from " JOIN versions" on, with `drawn` in front
    // and g joined to it. A `from` without exactly that text makes find give npos, and substr
    // throws.
    Statement cards(db, "SELECT dr.game, c.name FROM drawn dr JOIN cards c ON c.id = dr.card"
                        " JOIN games g ON g.id = dr.game" +
                            from.substr(from.find(" JOIN versions")) +
                            " ORDER BY dr.game, dr.position");
    // Parameters belong to a statement, so this second one needs its own binding.
    bind(cards);
    while (cards.step())
        read.games[read.byRow.at(cards.number(0))].drawn.push_back(cards.text(1));
    return read;
}
// A game read as the Games window shows it, without its groups.
GameSummary summaryOf(PlayedGame&& game) {
    return {std::move(game.id),
            std::move(game.version),
            game.started,
            game.ended,
            game.won,
            std::move(game.drawn),
            std::move(game.note),
            {},
            std::move(game.computer),
            std::move(game.opponent),
            game.wentFirst};
}
} // namespace

// The groups of each owner that the query `owners` names (its parameters bound by `bind`), by
// the owner's row, each owner's by number.
std::map<std::int64_t, std::vector<CardGroup>>
readGroups(Database& db, const GroupTables& tables, const std::string& owners,
           const std::function<void(Statement&)>& bind) {
    // Deck groups and game groups have tables of the same shape, differing in their names and in
    // the owner's column, which `tables` gives. These names go into the SQL as text because SQLite
    // takes no parameter in place of a name.
    const std::string owner = tables.owner;
    Statement groupsQuery(
        db, "SELECT " + owner + ", number, name, need, condition, deadline FROM " + tables.groups +
                " WHERE " + owner + " IN (" + owners + ") ORDER BY " + owner + ", number");
    bind(groupsQuery);
    std::map<std::int64_t, std::vector<CardGroup>> groups;
    // The groups are read first, with no cards yet, so that the cards below find the group they
    // belong to. A condition whose words are not known is read as "at least".
    while (groupsQuery.step())
        groups[groupsQuery.number(0)].push_back(
            {static_cast<int>(groupsQuery.number(1)),
             groupsQuery.text(2),
             static_cast<std::int32_t>(groupsQuery.number(3)),
             {},
             conditionOfWords(groupsQuery.text(4)).value_or(Condition::AtLeast),
             static_cast<int>(groupsQuery.number(5))});
    Statement cardsQuery(db, "SELECT m." + owner + ", m.number, c.name FROM " + tables.cards +
                                 " m JOIN cards c ON c.id = m.card WHERE m." + owner + " IN (" +
                                 owners + ") ORDER BY m." + owner + ", m.number, m.position");
    bind(cardsQuery);
    while (cardsQuery.step()) {
        std::vector<CardGroup>& ownGroups = groups[cardsQuery.number(0)];
        const int number = static_cast<int>(cardsQuery.number(1));
        const auto group =
            std::find_if(ownGroups.begin(), ownGroups.end(),
                         [number](const CardGroup& g) { return g.number == number; });
        // A card whose group number the owner does not have is passed over.
        if (group != ownGroups.end())
            group->cards.push_back(cardsQuery.text(2));
    }
    return groups;
}

// What a game is read back by: its row, each field the record reads (gameFields), and the
// computer it was played on by the name it last gave, or by its identity before it gave one
// (empty for this one).
std::string readingGames(std::string_view computer) {
    // The row number is always column 0: readGames files each game under it, and gameRead begins
    // at column 1.
    std::string selected = "SELECT g.id";
    for (const GameField& field : gameFields())
        if (field.selected)
            selected += std::string(", ") + field.selected;
    return selected + ", " + std::string(computer);
}

// The game read by readingGames, its computer where `computer` put it. A text not as Zorvel
// writes it, which the record's own rules let pass, is read as not said.
PlayedGame gameRead(const Statement& query) {
    PlayedGame game;
    // `column` moves on only for a selected field, just as readingGames adds a column only for
    // one. With three selected fields they are columns 1 to 3 and the computer is column 4; a
    // different test in either place would shift every later value.
    int column = 1;
    for (const GameField& field : gameFields())
        if (field.selected)
            giveKept(field, game, query.text(column++));
    game.computer = query.text(column);
    return game;
}

// Only the outermost moment begins a transaction, since SQLite refuses a BEGIN inside another. The
// count goes up after BEGIN has succeeded: if it throws, no destructor runs and the count is still
// right. A deferred transaction takes its view of the file at the first read, not here.
GameRecord::ReadMoment::ReadMoment(GameRecord& record) : record_(record) {
    if (record_.readMoments_ == 0)
        failingAs<RecordError>(record_.path_ + ": ",
                               [this] { record_.database().exec("BEGIN DEFERRED"); });
    ++record_.readMoments_;
}

// The last moment to go ends the transaction. It calls SQLite directly and ignores the result, so
// nothing is thrown from a destructor. It uses database_ as it stands, so the connection must not
// be closed while a moment lives.
GameRecord::ReadMoment::~ReadMoment() {
    if (--record_.readMoments_ == 0)
        sqlite3_exec(record_.database_->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

std::vector<CardGroup> GameRecord::deckGroups(const std::string& deckName) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        const ReadMoment moment(*this);
        auto groups = readGroups(database(), DeckGroups, "SELECT id FROM decks WHERE name = ?1",
                                 [&deckName](Statement& q) { q.bind(1, deckName); });
        // Deck names are unique, so the map holds one owner at most; an unknown deck, or one
        // without groups, gives an empty list.
        return groups.empty() ? std::vector<CardGroup>{} : std::move(groups.begin()->second);
    });
}

std::vector<DeckSummary> GameRecord::decks(Since since) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        // The inner joins leave out a deck with no game in the period, so no deck is listed with a
        // count of zero. The deck played last comes first, and equal times fall back to the name.
        Statement query(
            database(),
            std::string("SELECT d.name, COUNT(g.id), SUM(g.result = 'won'), MAX(g.ended)"
                        " FROM decks d JOIN versions v ON v.deck = d.id"
                        " JOIN games g ON g.version = v.id WHERE ") +
                EndedSince + " GROUP BY d.id ORDER BY MAX(g.ended) DESC, d.name");
        query.bind(3, sinceText(since));
        std::vector<DeckSummary> decks;
        while (query.step())
            decks.push_back({query.text(0),
                             {static_cast<int>(query.number(1)), static_cast<int>(query.number(2))},
                             secondsOfUtcText(query.text(3))});
        return decks;
    });
}

std::int64_t GameRecord::gameCount() {
    return failingAs<RecordError>(path_ + ": ",
                                  [&] { return database().number("SELECT COUNT(*) FROM games"); });
}

Tally GameRecord::deckTally(const std::string& deckName) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        Statement query(database(),
                        std::string("SELECT COUNT(g.id), SUM(g.result = 'won')") + GamesOfDeck);
        bindDeck(query, deckName, std::nullopt);
        // An aggregate without GROUP BY gives one row even when no game matches, so a single step
        // is enough.
        query.step();
        return Tally{static_cast<int>(query.number(0)), static_cast<int>(query.number(1))};
    });
}

std::vector<VersionSummary> GameRecord::versions(const std::string& deckName, Since since) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        // Every version, numbered and compared as first played; its games counted in the period.
        Statement query(
            database(),
            std::string("SELECT v.digest, v.list, COUNT(CASE WHEN ") + EndedSince +
                " THEN g.id END), COUNT(CASE WHEN " + EndedSince +
                " AND g.result = 'won' THEN g.id END), MIN(g.ended), MAX(g.ended)"
                " FROM games g JOIN versions v ON v.id = g.version JOIN decks d ON d.id = v.deck"
                " WHERE d.name = ?1 AND ?2 IS NULL GROUP BY v.id ORDER BY MIN(g.ended), v.id");
        bindDeck(query, deckName, std::nullopt, since);
        std::vector<VersionSummary> versions;
        while (query.step()) {
            VersionSummary version{
                query.text(0),
                query.text(1),
                {static_cast<int>(query.number(2)), static_cast<int>(query.number(3))},
                secondsOfUtcText(query.text(4)),
                secondsOfUtcText(query.text(5)),
                {},
                {}};
            // Compared with the version first played just before it. The very first version, or a
            // pair in which either list is empty, keeps no changes, as an empty list would make
            // every card look added or removed.
            if (!versions.empty() && !versions.back().listText.empty() && !version.listText.empty())
                std::tie(version.added, version.removed) =
                    changesBetween(versions.back().listText, version.listText);
            versions.push_back(std::move(version));
        }
        return versions;
    });
}

std::vector<GameSummary> GameRecord::games(const std::string& deckName,
                                           const std::optional<std::string>& version, Since since) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        // Games, drawn cards, groups and the groups' cards are four queries; another program
        // writing between them could otherwise bring in a row that byRow does not know.
        const ReadMoment moment(*this);
        Database& db = database();
        const auto bind = [&](Statement& q) { bindDeck(q, deckName, version, since); };
        GamesRead read = readGames(db, GamesOfDeck, " ORDER BY g.ended DESC, g.id DESC", bind);
        std::vector<GameSummary> games;
        games.reserve(read.games.size());
        for (PlayedGame& game : read.games)
            games.push_back(summaryOf(std::move(game)));
        // `games` was filled in the order of read.games, so the places in byRow hold for it too.
        for (auto& [row, groups] :
             readGroups(db, GameGroups, std::string("SELECT g.id") + GamesOfDeck, bind))
            games[read.byRow.at(row)].groups = std::move(groups);
        return games;
    });
}

std::vector<GameSummary> GameRecord::gamesOfEveryDeck(Since since) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        // One statement sees one state of the record by itself, so no ReadMoment is needed. Drawn
        // cards and groups are not read here and stay empty.
        Statement query(database(), readingGames(ComputerByName) +
                                        " FROM games g JOIN versions v ON v.id = g.version"
                                        " JOIN decks d ON d.id = v.deck WHERE " +
                                        EndedSince + " ORDER BY g.ended DESC, g.id DESC");
        query.bind(3, sinceText(since));
        std::vector<GameSummary> games;
        while (query.step())
            games.push_back(summaryOf(gameRead(query)));
        return games;
    });
}

std::vector<PlayedGame> GameRecord::everyGame() {
    return failingAs<RecordError>(path_ + ": ", [&] {
        const ReadMoment moment(*this);
        // Oldest first, unlike the lists above, with nothing to bind as this text has no
        // parameters.
        return readGames(database(),
                         " FROM games g JOIN versions v ON v.id = g.version"
                         " JOIN decks d ON d.id = v.deck",
                         " ORDER BY g.ended, g.id", [](Statement&) {})
            .games;
    });
}

std::vector<CardEffect> GameRecord::cards(const std::string& deckName,
                                          const std::optional<std::string>& version) {
    // `version` narrows the games, while the versions are handed over whole.
    return cardsOfDeck(versions(deckName), games(deckName, version), version);
}

std::vector<GroupEffect> GameRecord::groups(const std::string& deckName,
                                            const std::optional<std::string>& version) {
    // Holds one state across both reads, whose own moments nest in it: the count goes from 1 to 2
    // and back for each, and COMMIT comes only when this one ends.
    const ReadMoment moment(*this);
    return groupsOfDeck(deckGroups(deckName), games(deckName, version));
}

} // namespace zorvel::record
