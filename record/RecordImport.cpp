#include "record/RecordImport.h"

#include "base/Files.h"
#include "base/UtcTime.h"
#include "deck/CardGroups.h"
#include "record/DeckVersion.h"
#include "record/GameFields.h"
#include "record/GamesCsv.h"
#include "record/Sqlite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace zorvel::record {
namespace {

// The first bytes of every SQLite database.
constexpr std::string_view DatabaseHeader("SQLite format 3\0", 16);
// Far beyond the CSV of a player's years: 10,000 games take some 2 MB.
constexpr std::uint64_t MaxCsvBytes = std::uint64_t{256} << 20;

std::vector<PlayedGame> gamesOfRecord(const std::string& path, WorkProgress* progress) {
    const auto tableRow = [&path](const char* table, std::int64_t row) {
        return path + ", table " + table + ", row " + std::to_string(row);
    };
    return readingOutsideRecord<RecordError>(path, [&] {
        // A journal beside the file may hold games the file has not taken in yet, and SQLite
        // reads it only when not told that the file never changes; without one, telling it so
        // keeps it from making journal files beside another's record.
        const bool journal = files::exists(path + "-wal");
        Database db(path, journal ? Database::Reading::WithJournal : Database::Reading::Immutable,
                    GameRecord::BusyWaitMilliseconds);
        // Its games may lie in the journal too.
        const OutsideReading bounded(
            db, MaxRecordValueBytes,
            files::versionOf(path).size +
                (journal ? std::max<std::int64_t>(files::versionOf(path + "-wal").size, 0) : 0));
        const std::int64_t schema = db.number("PRAGMA user_version");
        if (schema > SchemaVersion)
            throw RecordError(path + " was made by a newer Zorvel");
        if (schema < 1)
            throw RecordError(path + " is a database of another program, not a record of games");
        // Every table as at one moment, whatever a Zorvel still using the record writes.
        db.exec("BEGIN");
        try {
            checkOutsideSchema(db, "main", schema);
            checkOutsideTexts(db, "main", schema);
        } catch (const RecordError& error) {
            throw RecordError(path + " is no record of games: " + error.what());
        }
        std::vector<PlayedGame> games;
        std::map<std::int64_t, std::size_t> byRow;
        // Each version's row, and the game that carries its list.
        std::map<std::int64_t, std::size_t> listsWanted;
        // The fields an import takes that the file's schema has; a game of the first schema has
        // no identity yet.
        std::vector<const GameField*> fields;
        std::string selected;
        for (const GameField& field : gameFields())
            if (field.selected && field.imported && field.since <= schema) {
                fields.push_back(&field);
                selected += std::string(", ") + field.selected;
            }
        Statement gamesQuery(db, "SELECT g.id, d.id IS NULL, v.id" + selected +
                                     " FROM games g LEFT JOIN versions v ON v.id = g.version"
                                     " LEFT JOIN decks d ON d.id = v.deck ORDER BY g.id");
        while (gamesQuery.step()) {
            stepOf(progress);
            const std::int64_t row = gamesQuery.number(0);
            if (gamesQuery.number(1) != 0)
                throw RecordError(tableRow("games", row) +
                                  ": the game's version or its deck is missing");
            PlayedGame game;
            for (std::size_t field = 0; field < fields.size(); ++field)
                if (const auto refused = giveKept(*fields[field], game,
                                                  gamesQuery.text(static_cast<int>(field) + 3)))
                    throw RecordError(tableRow("games", row) + ": " + *refused);
            // The version's list goes with its first game alone: the record learns it from
            // one, and a list held by every game made a file of a few megabytes cost gigabytes.
            listsWanted.try_emplace(gamesQuery.number(2), games.size());
            byRow[row] = games.size();
            games.push_back(std::move(game));
        }
        {
            Statement lists(db, "SELECT id, list FROM versions");
            while (lists.step())
                if (const auto first = listsWanted.find(lists.number(0));
                    first != listsWanted.end())
                    games[first->second].listText = lists.text(1);
        }
        // A row of a game the table of games lacks is left out: the foreign keys would have
        // taken it away with its game.
        const auto gameAt = [&](std::int64_t row) -> PlayedGame* {
            const auto found = byRow.find(row);
            return found != byRow.end() ? &games[found->second] : nullptr;
        };
        const auto refuseMissingCard = [&](const char* table, Statement& query) {
            if (query.number(2) != 0)
                throw RecordError(path + ", table " + table +
                                  ": a card is missing from the table cards");
        };
        Statement drawn(db, "SELECT dr.game, c.name, c.id IS NULL FROM drawn dr"
                            " LEFT JOIN cards c ON c.id = dr.card ORDER BY dr.game, dr.position");
        while (drawn.step()) {
            refuseMissingCard("drawn", drawn);
            if (PlayedGame* game = gameAt(drawn.number(0)))
                game->drawn.push_back(drawn.text(1));
        }
        Statement left(db, "SELECT l.game, c.name, c.id IS NULL, l.copies FROM left_in_deck l"
                           " LEFT JOIN cards c ON c.id = l.card ORDER BY l.game, c.name");
        while (left.step()) {
            refuseMissingCard("left_in_deck", left);
            if (PlayedGame* game = gameAt(left.number(0)))
                game->left.emplace_back(left.text(1), static_cast<std::int32_t>(left.number(3)));
        }
        if (schema >= GroupsSchema) {
            // Before the fifth schema every group was "at least" its need, by no turn.
            Statement groups(db, schema >= GroupConditionsSchema
                                     ? "SELECT game, number, name, need, condition,"
                                       " deadline FROM game_groups ORDER BY game, number"
                                     : "SELECT game, number, name, need, 'at least', 0"
                                       " FROM game_groups ORDER BY game, number");
            while (groups.step()) {
                const std::int64_t number = groups.number(1);
                const std::int64_t need = groups.number(3);
                const auto condition = conditionOfWords(groups.text(4));
                const std::int64_t deadline = groups.number(5);
                if (number < 1 || number > CardGroups::Count ||
                    need < (schema >= GroupConditionsSchema ? 0 : 1) ||
                    need > std::numeric_limits<std::int32_t>::max() || !condition || deadline < 0 ||
                    deadline > CardGroups::MaxDeadline)
                    throw RecordError(path + ", table game_groups: a group's number, need, "
                                             "condition or deadline is not one Zorvel gives");
                if (PlayedGame* game = gameAt(groups.number(0)))
                    game->groups.push_back({static_cast<int>(number),
                                            groups.text(2),
                                            static_cast<std::int32_t>(need),
                                            {},
                                            *condition,
                                            static_cast<int>(deadline)});
            }
            Statement members(db, "SELECT m.game, c.name, c.id IS NULL, m.number"
                                  " FROM game_group_cards m LEFT JOIN cards c ON c.id = m.card"
                                  " ORDER BY m.game, m.number, m.position");
            while (members.step()) {
                refuseMissingCard("game_group_cards", members);
                PlayedGame* game = gameAt(members.number(0));
                if (game == nullptr)
                    continue;
                const auto number = static_cast<int>(members.number(3));
                const auto group =
                    std::find_if(game->groups.begin(), game->groups.end(),
                                 [number](const CardGroup& g) { return g.number == number; });
                if (group != game->groups.end())
                    group->cards.push_back(members.text(1));
            }
        }
        db.exec("COMMIT");
        return games;
    });
}

std::vector<PlayedGame> gamesOfCsv(const std::string& path, WorkProgress* progress) {
    const files::WholeFile file = files::readWholeFile(path, MaxCsvBytes, files::Links::Refuse);
    if (!file.content)
        throw RecordError(path + " " + file.problem);
    return readCsvText(*file.content, path, progress);
}

// An identity of what the game is: the record's 64-bit digest twice, under two prefixes, 128
// bits as a drawn identity has.
std::string identityOf(const PlayedGame& game) {
    // Each part ends in a zero byte, so that "ab", "c" and "a", "bc" do not run together into the
    // same text. The note is left out, and so a changed note does not change the identity. The
    // same game gives the same identity at each import; other parts or another order here would
    // give it a new one.
    std::string what;
    for (const std::string& part : {game.deckName, game.version, utcText(game.started),
                                    utcText(game.ended), std::string(game.won ? "won" : "lost")})
        what.append(part).push_back('\0');
    for (const std::string& card : game.drawn)
        what.append(card).push_back('\0');
    return deckVersion("1" + what) + deckVersion("2" + what);
}

// A game the record already holds may have an identity that was drawn at random, so that one is
// looked up first. Computing a new one straight away would bring the same game in a second time.
void identifyFirstSchemasGames(GameRecord& into, std::vector<PlayedGame>& games) {
    if (std::none_of(games.begin(), games.end(),
                     [](const PlayedGame& game) { return game.id.empty(); }))
        return;
    // Ends with this function, before importGames starts to write to the same record.
    const GameRecord::ReadMoment moment(into);
    std::map<std::string, std::vector<GameSummary>> held;
    for (PlayedGame& game : games) {
        if (!game.id.empty())
            continue;
        // Each deck's games are fetched from the record once, when its name first comes up, and
        // reused for its further games.
        auto [deck, first] = held.try_emplace(game.deckName);
        if (first)
            deck->second = into.games(game.deckName);
        // All that identityOf digests is compared, the deck's name through the lookup above. The
        // note is not, so a game whose note differs is still recognised.
        const auto same = std::find_if(
            deck->second.begin(), deck->second.end(), [&game](const GameSummary& summary) {
                return summary.version == game.version && summary.started == game.started &&
                       summary.ended == game.ended && summary.won == game.won &&
                       summary.drawn == game.drawn;
            });
        game.id = same != deck->second.end() ? same->id : identityOf(game);
    }
}

bool isDatabase(const std::string& path) {
    // Opened without waiting: a pipe or a device in the file's place is refused at once.
    const files::ReadFile file(path, files::Links::Refuse);
    if (file.error() == files::notRegularFileCode() || file.error() == files::isFolderCode())
        throw RecordError(path + " is not a regular file");
    if (file.error() != 0)
        throw RecordError(path + " cannot be opened (" + files::systemMessage(file.error()) + ")");
    std::string start(DatabaseHeader.size(), '\0');
    int error = 0;
    const auto read = file.readAt(start.data(), 0, start.size(), error);
    if (!read)
        throw RecordError(path + " cannot be read (" + files::systemMessage(error) + ")");
    return *read == start.size() && start == DatabaseHeader;
}

} // namespace

ImportSummary importGames(GameRecord& into, const std::string& path, WorkProgress* progress) {
    if (into.isOneOfItsFiles(path))
        throw RecordError(path + " is the record of games itself: every game in it is there");
    std::vector<PlayedGame> games =
        isDatabase(path) ? gamesOfRecord(path, progress) : gamesOfCsv(path, progress);
    // A Cancel while the games were read: nothing written.
    stopIfCancelled(progress);
    identifyFirstSchemasGames(into, games);
    const std::size_t added = into.addGames(games);
    return {added, games.size() - added};
}

} // namespace zorvel::record
