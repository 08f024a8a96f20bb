#include "record/GameRecord.h"

#include "base/Files.h"
#include "base/PathText.h"

#include "record/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace zorvel::record {
namespace {

// Each step takes the schema from one version to the next; the step at index N makes version
// N + 1. A database of any earlier version is brought up to date step by step when opened.
const char* const Migrations[] = {
    // 1: decks, their versions, the games with what was drawn and what was left. A card's name
    // is stored once and its games refer to it: 10,000 games take a few megabytes.
    "CREATE TABLE decks ("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE versions ("
    "  id INTEGER PRIMARY KEY,"
    "  deck INTEGER NOT NULL REFERENCES decks(id),"
    "  digest TEXT NOT NULL,"
    "  list TEXT NOT NULL,"
    "  UNIQUE (deck, digest));"
    "CREATE TABLE games ("
    "  id INTEGER PRIMARY KEY,"
    "  version INTEGER NOT NULL REFERENCES versions(id),"
    "  started TEXT NOT NULL,"
    "  ended TEXT NOT NULL,"
    "  result TEXT NOT NULL CHECK (result IN ('won', 'lost')),"
    "  note TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX games_by_version ON games(version, ended);"
    "CREATE TABLE cards ("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE drawn ("
    "  game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
    "  position INTEGER NOT NULL,"
    "  card INTEGER NOT NULL REFERENCES cards(id),"
    "  PRIMARY KEY (game, position)) WITHOUT ROWID;"
    "CREATE TABLE left_in_deck ("
    "  game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
    "  card INTEGER NOT NULL REFERENCES cards(id),"
    "  copies INTEGER NOT NULL,"
    "  PRIMARY KEY (game, card)) WITHOUT ROWID;",
};
static_assert(std::size(Migrations) == GameRecord::SchemaVersion);

// A database that is no database, or a damaged one: moved aside, and a new one started.
struct Damaged {};

bool isDamage(const SqliteError& error) {
    const int code = error.code();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string fileStamp(std::int64_t seconds) {
    std::string text = utcText(seconds);
    for (char& c : text)
        if (c == ':')
            c = '-';
    return text;
}

// "count name" lines into copies by name.
std::map<std::string, std::int64_t> cardsOf(const std::string& listText) {
    std::map<std::string, std::int64_t> cards;
    std::size_t at = 0;
    while (at < listText.size()) {
        const std::size_t end = std::min(listText.find('\n', at), listText.size());
        const std::string line = listText.substr(at, end - at);
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            cards[line.substr(space + 1)] += std::strtoll(line.c_str(), nullptr, 10);
        at = end + 1;
    }
    return cards;
}

// What the later list has more of, and what it has less of, with the difference in copies.
std::pair<std::vector<std::string>, std::vector<std::string>>
changesBetween(const std::string& before, const std::string& after) {
    auto was = cardsOf(before);
    const auto now = cardsOf(after);
    std::vector<std::string> added;
    std::vector<std::string> removed;
    for (const auto& [card, copies] : now) {
        const std::int64_t difference = copies - was[card];
        if (difference > 0)
            added.push_back(std::to_string(difference) + " " + card);
        else if (difference < 0)
            removed.push_back(std::to_string(-difference) + " " + card);
        was.erase(card);
    }
    for (const auto& [card, copies] : was)
        if (copies > 0)
            removed.push_back(std::to_string(copies) + " " + card);
    return {added, removed};
}

// The games of a deck, or of one of its versions.
constexpr const char* GamesOfDeck =
    " FROM games g JOIN versions v ON v.id = g.version JOIN decks d ON d.id = v.deck"
    " WHERE d.name = ?1 AND (?2 IS NULL OR v.digest = ?2)";

void bindDeck(Statement& query, const std::string& deckName,
              const std::optional<std::string>& version) {
    query.bind(1, deckName);
    query.bind(2, version);
}

} // namespace

std::string GameRecord::userDatabase() {
    const std::string folder = files::programDataFolder();
    return folder.empty() ? folder : folder + "games.sqlite3";
}

GameRecord::GameRecord(std::string path) : path_(std::move(path)) {}

GameRecord::~GameRecord() = default;

std::optional<std::string> GameRecord::takeMovedAside() {
    return std::exchange(movedAside_, std::nullopt);
}

Database& GameRecord::database() {
    if (!database_)
        open();
    return *database_;
}

void GameRecord::open() {
    const std::string folder = folderPart(path_);
    if (!folder.empty() && !files::createPrivateFolder(folder))
        throw RecordError("The record of games cannot be kept in " + folder);
    auto tryOpen = [this] {
        // Never through a link: nobody else's file is read or written as the record.
        auto database = std::make_unique<Database>(path_, BusyWaitMilliseconds);
        if (database->text("PRAGMA quick_check") != "ok")
            throw Damaged{};
        database->exec("PRAGMA foreign_keys = ON");
        database->text("PRAGMA journal_mode = WAL");
        const auto version = static_cast<int>(database->number("PRAGMA user_version"));
        if (version > SchemaVersion)
            throw RecordError(path_ + " was made by a newer Zorvel");
        for (int step = version; step < SchemaVersion; ++step) {
            Transaction migration(*database);
            database->exec(Migrations[step]);
            database->exec("PRAGMA user_version = " + std::to_string(step + 1));
            migration.commit();
        }
        database_ = std::move(database);
    };
    try {
        try {
            tryOpen();
            return;
        } catch (const SqliteError& error) {
            if (!isDamage(error))
                throw;
        } catch (const Damaged&) {
        }
        // The damaged file and its journal go aside under one dated name, and a new record
        // begins.
        std::string aside = path_ + ".damaged-" + fileStamp(secondsNow());
        for (int attempt = 2; files::exists(aside); ++attempt)
            aside = path_ + ".damaged-" + fileStamp(secondsNow()) + "-" + std::to_string(attempt);
        if (!files::renameFile(path_, aside))
            throw RecordError(path_ + " is damaged and cannot be moved aside");
        for (const char* journal : {"-wal", "-shm"})
            if (files::exists(path_ + journal))
                files::renameFile(path_ + journal, aside + journal);
        movedAside_ = aside;
        tryOpen();
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::int64_t GameRecord::add(const PlayedGame& game) {
    try {
        Database& db = database();
        Transaction transaction(db);
        Statement addDeck(db, "INSERT INTO decks (name) VALUES (?) ON CONFLICT DO NOTHING");
        addDeck.bind(1, game.deckName);
        addDeck.run();
        Statement addVersion(
            db, "INSERT INTO versions (deck, digest, list)"
                " SELECT id, ?2, ?3 FROM decks WHERE name = ?1 ON CONFLICT DO NOTHING");
        addVersion.bind(1, game.deckName);
        addVersion.bind(2, game.version);
        addVersion.bind(3, game.listText);
        addVersion.run();
        Statement addGame(
            db, "INSERT INTO games (version, started, ended, result, note)"
                " SELECT v.id, ?3, ?4, ?5, ?6 FROM versions v JOIN decks d ON d.id = v.deck"
                " WHERE d.name = ?1 AND v.digest = ?2");
        addGame.bind(1, game.deckName);
        addGame.bind(2, game.version);
        addGame.bind(3, utcText(game.started));
        addGame.bind(4, utcText(game.ended));
        addGame.bind(5, std::string(game.won ? "won" : "lost"));
        addGame.bind(6, game.note);
        addGame.run();
        const std::int64_t id = db.lastInsertId();
        Statement addCard(db, "INSERT INTO cards (name) VALUES (?) ON CONFLICT DO NOTHING");
        const auto knowCard = [&addCard](const std::string& card) {
            addCard.bind(1, card);
            addCard.run();
        };
        Statement addDrawn(db, "INSERT INTO drawn (game, position, card)"
                               " SELECT ?1, ?2, id FROM cards WHERE name = ?3");
        for (std::size_t position = 0; position < game.drawn.size(); ++position) {
            knowCard(game.drawn[position]);
            addDrawn.bind(1, id);
            addDrawn.bind(2, static_cast<std::int64_t>(position + 1));
            addDrawn.bind(3, game.drawn[position]);
            addDrawn.run();
        }
        Statement addLeft(db, "INSERT INTO left_in_deck (game, card, copies)"
                              " SELECT ?1, id, ?3 FROM cards WHERE name = ?2"
                              " ON CONFLICT DO UPDATE SET copies = copies + excluded.copies");
        for (const auto& [card, copies] : game.left) {
            knowCard(card);
            addLeft.bind(1, id);
            addLeft.bind(2, card);
            addLeft.bind(3, copies);
            addLeft.run();
        }
        transaction.commit();
        return id;
    } catch (const SqliteError& error) {
        throw RecordError("The game could not be recorded in " + path_ + ": " + error.what());
    }
}

void GameRecord::remove(std::int64_t game) {
    try {
        Statement drop(database(), "DELETE FROM games WHERE id = ?");
        drop.bind(1, game);
        drop.run();
    } catch (const SqliteError& error) {
        throw RecordError("The game could not be removed from " + path_ + ": " + error.what());
    }
}

PlayedGame GameRecord::take(std::int64_t game) {
    try {
        Database& db = database();
        Transaction transaction(db);
        Statement read(db, "SELECT d.name, v.list, v.digest, g.started, g.ended,"
                           " g.result = 'won', g.note FROM games g"
                           " JOIN versions v ON v.id = g.version JOIN decks d ON d.id = v.deck"
                           " WHERE g.id = ?");
        read.bind(1, game);
        if (!read.step())
            throw RecordError("The game is no longer in " + path_);
        PlayedGame taken;
        taken.deckName = read.text(0);
        taken.listText = read.text(1);
        taken.version = read.text(2);
        taken.started = secondsOfUtcText(read.text(3));
        taken.ended = secondsOfUtcText(read.text(4));
        taken.won = read.number(5) != 0;
        taken.note = read.text(6);
        Statement drawn(db, "SELECT c.name FROM drawn dr JOIN cards c ON c.id = dr.card"
                            " WHERE dr.game = ? ORDER BY dr.position");
        drawn.bind(1, game);
        while (drawn.step())
            taken.drawn.push_back(drawn.text(0));
        Statement left(db, "SELECT c.name, l.copies FROM left_in_deck l"
                           " JOIN cards c ON c.id = l.card WHERE l.game = ? ORDER BY c.name");
        left.bind(1, game);
        while (left.step())
            taken.left.emplace_back(left.text(0), static_cast<std::int32_t>(left.number(1)));
        remove(game);
        transaction.commit();
        return taken;
    } catch (const SqliteError& error) {
        throw RecordError("The game could not be removed from " + path_ + ": " + error.what());
    }
}

void GameRecord::setNote(std::int64_t game, const std::string& note) {
    try {
        Statement update(database(), "UPDATE games SET note = ? WHERE id = ?");
        update.bind(1, note);
        update.bind(2, game);
        update.run();
    } catch (const SqliteError& error) {
        throw RecordError("The note could not be kept in " + path_ + ": " + error.what());
    }
}

std::vector<DeckSummary> GameRecord::decks() {
    try {
        Statement query(database(),
                        "SELECT d.name, COUNT(g.id), SUM(g.result = 'won'), MAX(g.ended)"
                        " FROM decks d JOIN versions v ON v.deck = d.id"
                        " JOIN games g ON g.version = v.id"
                        " GROUP BY d.id ORDER BY MAX(g.ended) DESC, d.name");
        std::vector<DeckSummary> decks;
        while (query.step())
            decks.push_back({query.text(0),
                             {static_cast<int>(query.number(1)), static_cast<int>(query.number(2))},
                             secondsOfUtcText(query.text(3))});
        return decks;
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

Tally GameRecord::deckTally(const std::string& deckName) {
    try {
        Statement query(database(),
                        std::string("SELECT COUNT(g.id), SUM(g.result = 'won')") + GamesOfDeck);
        bindDeck(query, deckName, std::nullopt);
        query.step();
        return {static_cast<int>(query.number(0)), static_cast<int>(query.number(1))};
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::vector<VersionSummary> GameRecord::versions(const std::string& deckName) {
    try {
        Statement query(database(),
                        std::string("SELECT v.digest, v.list, COUNT(g.id), SUM(g.result = 'won'),"
                                    " MIN(g.ended), MAX(g.ended)") +
                            GamesOfDeck + " GROUP BY v.id ORDER BY MIN(g.ended), v.id");
        bindDeck(query, deckName, std::nullopt);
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
            if (!versions.empty())
                std::tie(version.added, version.removed) =
                    changesBetween(versions.back().listText, version.listText);
            versions.push_back(std::move(version));
        }
        return versions;
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::vector<GameSummary> GameRecord::games(const std::string& deckName,
                                           const std::optional<std::string>& version) {
    try {
        Database& db = database();
        Statement query(db, std::string("SELECT g.id, v.digest, g.started, g.ended,"
                                        " g.result = 'won', g.note") +
                                GamesOfDeck + " ORDER BY g.ended DESC, g.id DESC");
        bindDeck(query, deckName, version);
        std::vector<GameSummary> games;
        std::map<std::int64_t, std::size_t> byId;
        while (query.step()) {
            byId[query.number(0)] = games.size();
            games.push_back({query.number(0),
                             query.text(1),
                             secondsOfUtcText(query.text(2)),
                             secondsOfUtcText(query.text(3)),
                             query.number(4) != 0,
                             {},
                             query.text(5)});
        }
        Statement cards(db, "SELECT dr.game, c.name FROM drawn dr JOIN cards c ON c.id = dr.card"
                            " JOIN games g ON g.id = dr.game JOIN versions v ON v.id = g.version"
                            " JOIN decks d ON d.id = v.deck"
                            " WHERE d.name = ?1 AND (?2 IS NULL OR v.digest = ?2)"
                            " ORDER BY dr.game, dr.position");
        bindDeck(cards, deckName, version);
        while (cards.step())
            games[byId.at(cards.number(0))].drawn.push_back(cards.text(1));
        return games;
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::vector<CardEffect> GameRecord::cards(const std::string& deckName,
                                          const std::optional<std::string>& version) {
    return cardsOfDeck(versions(deckName), games(deckName, version), version);
}

std::vector<CardEffect> cardsOfDeck(const std::vector<VersionSummary>& versions,
                                    const std::vector<GameSummary>& games,
                                    const std::optional<std::string>& version) {
    std::set<std::string> cards;
    for (const VersionSummary& summary : versions)
        if (!version || summary.version == *version)
            for (const auto& [card, copies] : cardsOf(summary.listText))
                if (copies > 0)
                    cards.insert(card);
    std::vector<GameDraws> draws;
    for (const GameSummary& game : games) {
        draws.push_back({game.won, {game.drawn.begin(), game.drawn.end()}});
        cards.insert(game.drawn.begin(), game.drawn.end());
    }
    return cardEffects(draws, cards);
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utcText(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

std::int64_t secondsOfUtcText(const std::string& text) {
    using namespace std::chrono;
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (std::sscanf(text.c_str(), "%d-%u-%uT%d:%d:%dZ", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return 0;
    const sys_days date{std::chrono::year(year) / std::chrono::month(month) /
                        std::chrono::day(day)};
    const std::chrono::seconds since =
        date.time_since_epoch() + hours(hour) + minutes(minute) + std::chrono::seconds(second);
    return since.count();
}

} // namespace zorvel::record
