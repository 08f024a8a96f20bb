#include "record/GameRecord.h"

#include "base/Files.h"
#include "base/PathText.h"
#include "base/RandomId.h"
#include "base/UtcTime.h"
#include "deck/CardGroups.h"

#include "record/DeckVersion.h"
#include "record/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>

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
    // 2: a game's identity that is never reused and travels with it: a row number may come
    // back to another game once the last one is deleted, a random identity never does. The
    // games are copied into a table of the new shape (foreign keys are off while a schema
    // changes).
    "CREATE TABLE games_2 ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  game TEXT NOT NULL UNIQUE,"
    "  version INTEGER NOT NULL REFERENCES versions(id),"
    "  started TEXT NOT NULL,"
    "  ended TEXT NOT NULL,"
    "  result TEXT NOT NULL CHECK (result IN ('won', 'lost')),"
    "  note TEXT NOT NULL DEFAULT '');"
    "INSERT INTO games_2 (id, game, version, started, ended, result, note)"
    "  SELECT id, lower(hex(randomblob(16))), version, started, ended, result, note FROM games;"
    "DROP TABLE games;"
    "ALTER TABLE games_2 RENAME TO games;"
    "CREATE INDEX games_by_version ON games(version, ended);",
    // 3: a deck's groups of cards, kept under the deck for its next load, and each game's groups
    // as they stood at its start. A card keeps its place in its group, so that a game taken out
    // and added again is the same game.
    "CREATE TABLE deck_groups ("
    "  deck INTEGER NOT NULL REFERENCES decks(id),"
    "  number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 4),"
    "  name TEXT NOT NULL,"
    "  need INTEGER NOT NULL CHECK (need >= 1),"
    "  PRIMARY KEY (deck, number)) WITHOUT ROWID;"
    "CREATE TABLE deck_group_cards ("
    "  deck INTEGER NOT NULL,"
    "  number INTEGER NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  card INTEGER NOT NULL REFERENCES cards(id),"
    "  PRIMARY KEY (deck, number, position),"
    "  FOREIGN KEY (deck, number) REFERENCES deck_groups(deck, number) ON DELETE CASCADE)"
    "  WITHOUT ROWID;"
    "CREATE TABLE game_groups ("
    "  game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
    "  number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 4),"
    "  name TEXT NOT NULL,"
    "  need INTEGER NOT NULL CHECK (need >= 1),"
    "  PRIMARY KEY (game, number)) WITHOUT ROWID;"
    "CREATE TABLE game_group_cards ("
    "  game INTEGER NOT NULL,"
    "  number INTEGER NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  card INTEGER NOT NULL REFERENCES cards(id),"
    "  PRIMARY KEY (game, number, position),"
    "  FOREIGN KEY (game, number) REFERENCES game_groups(game, number) ON DELETE CASCADE)"
    "  WITHOUT ROWID;",
    // 4: one record on every computer of the player, through a folder they share (RecordFolder).
    // Each game knows the computer it was played on (empty: this one); the other computers are
    // known by their names and by what was last read of their copies; and a note given or a
    // game removed or brought back is kept with its time, so that the latest one wins
    // everywhere.
    "ALTER TABLE games ADD COLUMN computer TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE computers ("
    "  id TEXT PRIMARY KEY,"
    "  name TEXT NOT NULL DEFAULT '',"
    "  copy_read TEXT NOT NULL DEFAULT '',"
    "  unreadable_since INTEGER NOT NULL DEFAULT 0,"
    "  unreadable_said INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
    "CREATE TABLE changes ("
    "  game TEXT NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('note', 'presence')),"
    "  value TEXT NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  computer TEXT NOT NULL DEFAULT '',"
    "  PRIMARY KEY (game, kind)) WITHOUT ROWID;",
    // 5: a group's condition ("at least", "exactly" or "at most" its need, which may now be 0)
    // and the turn by which it is to hold (0 for none). The groups are copied into tables of the
    // new shape, whose cards' tables follow them by name.
    "CREATE TABLE deck_groups_5 ("
    "  deck INTEGER NOT NULL REFERENCES decks(id),"
    "  number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 4),"
    "  name TEXT NOT NULL,"
    "  need INTEGER NOT NULL CHECK (need >= 0),"
    "  condition TEXT NOT NULL DEFAULT 'at least'"
    "    CHECK (condition IN ('at least', 'exactly', 'at most')),"
    "  deadline INTEGER NOT NULL DEFAULT 0 CHECK (deadline BETWEEN 0 AND 10),"
    "  PRIMARY KEY (deck, number)) WITHOUT ROWID;"
    "INSERT INTO deck_groups_5 (deck, number, name, need)"
    "  SELECT deck, number, name, need FROM deck_groups;"
    "DROP TABLE deck_groups;"
    "ALTER TABLE deck_groups_5 RENAME TO deck_groups;"
    "CREATE TABLE game_groups_5 ("
    "  game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
    "  number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 4),"
    "  name TEXT NOT NULL,"
    "  need INTEGER NOT NULL CHECK (need >= 0),"
    "  condition TEXT NOT NULL DEFAULT 'at least'"
    "    CHECK (condition IN ('at least', 'exactly', 'at most')),"
    "  deadline INTEGER NOT NULL DEFAULT 0 CHECK (deadline BETWEEN 0 AND 10),"
    "  PRIMARY KEY (game, number)) WITHOUT ROWID;"
    "INSERT INTO game_groups_5 (game, number, name, need)"
    "  SELECT game, number, name, need FROM game_groups;"
    "DROP TABLE game_groups;"
    "ALTER TABLE game_groups_5 RENAME TO game_groups;",
    // 6: the record's own mark, drawn with it, and this computer's identity in the record folder,
    // kept with the record, not beside the program: a program folder copied to another computer
    // carries none, and each copy in the folder names the record that wrote it. A word for the
    // player about the folder waits here until it is said.
    "CREATE TABLE this_record ("
    "  only INTEGER PRIMARY KEY CHECK (only = 1),"
    "  mark TEXT NOT NULL,"
    "  computer TEXT NOT NULL DEFAULT '',"
    "  notice TEXT NOT NULL DEFAULT '');"
    "INSERT INTO this_record (only, mark) VALUES (1, lower(hex(randomblob(16))));",
};
static_assert(std::size(Migrations) == GameRecord::SchemaVersion);
static_assert(CardGroups::Count == 4, "the tables of groups hold numbers 1 to 4");

// A file that is no database, or one whose own check finds it damaged: moved aside, and a new
// one started. Nothing else is damage: a schema this SQLite cannot parse (a view of a newer
// SQLite the player added), a lock or a folder that cannot be written leave the file as it is.
struct Damaged {};

constexpr std::int64_t SqliteHeaderBytes = 100;

// A row that breaks a rule of its table (a CHECK, a NOT NULL) is the content's, not damage to
// the file: the record opens, and reads such a row as best it can.
bool isConstraintFinding(const std::string& finding) {
    return finding.rfind("CHECK constraint failed", 0) == 0 ||
           finding.rfind("NULL value in ", 0) == 0;
}

bool isDamage(const SqliteError& error) {
    return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
}

// Whether a game `g` ended within the period the parameter ?3 begins: its end and the period's
// beginning are both times in UTC text, which sort as the times do.
constexpr const char* EndedSince = "(?3 IS NULL OR g.ended >= ?3)";

// The games of a deck, or of one of its versions, within a period.
const std::string GamesOfDeck =
    std::string(" FROM games g JOIN versions v ON v.id = g.version JOIN decks d ON d.id = v.deck"
                " WHERE d.name = ?1 AND (?2 IS NULL OR v.digest = ?2) AND ") +
    EndedSince;

std::optional<std::string> sinceText(Since since) {
    return since ? std::optional(utcText(*since)) : std::nullopt;
}

void bindDeck(Statement& query, const std::string& deckName,
              const std::optional<std::string>& version, Since since = std::nullopt) {
    query.bind(1, deckName);
    query.bind(2, version);
    query.bind(3, sinceText(since));
}

// Where a deck's groups or a game's are kept: the groups, their cards, and the column that says
// whose they are.
struct GroupTables {
    const char* groups;
    const char* cards;
    const char* owner;
};
constexpr GroupTables DeckGroups{"deck_groups", "deck_group_cards", "deck"};
constexpr GroupTables GameGroups{"game_groups", "game_group_cards", "game"};

// Writes groups of cards under their owner, its statements made once for every owner of one
// transaction.
class GroupWriter {
public:
    GroupWriter(Database& db, const GroupTables& tables)
        : addGroup_(db, std::string("INSERT INTO ") + tables.groups + " (" + tables.owner +
                            ", number, name, need, condition, deadline) VALUES (?, ?, ?, ?, ?, ?)"),
          addCard_(db, "INSERT INTO cards (name) VALUES (?) ON CONFLICT DO NOTHING"),
          addMember_(db, std::string("INSERT INTO ") + tables.cards + " (" + tables.owner +
                             ", number, position, card)"
                             " SELECT ?1, ?2, ?3, id FROM cards WHERE name = ?4") {}

    void write(std::int64_t owner, const std::vector<CardGroup>& groups) {
        for (const CardGroup& group : groups) {
            addGroup_.bind(1, owner);
            addGroup_.bind(2, std::int64_t{group.number});
            addGroup_.bind(3, group.name);
            addGroup_.bind(4, std::int64_t{group.need});
            addGroup_.bind(5, conditionWords(group.condition));
            addGroup_.bind(6, std::int64_t{group.deadline});
            addGroup_.run();
            for (std::size_t position = 0; position < group.cards.size(); ++position) {
                addCard_.bind(1, group.cards[position]);
                addCard_.run();
                addMember_.bind(1, owner);
                addMember_.bind(2, std::int64_t{group.number});
                addMember_.bind(3, static_cast<std::int64_t>(position + 1));
                addMember_.bind(4, group.cards[position]);
                addMember_.run();
            }
        }
    }

private:
    Statement addGroup_;
    Statement addCard_;
    Statement addMember_;
};

// The groups of each owner that the query `owners` names (its parameters bound by `bind`), by
// the owner's row, each owner's by number.
std::map<std::int64_t, std::vector<CardGroup>>
readGroups(Database& db, const GroupTables& tables, const std::string& owners,
           const std::function<void(Statement&)>& bind) {
    const std::string owner = tables.owner;
    Statement groupsQuery(
        db, "SELECT " + owner + ", number, name, need, condition, deadline FROM " + tables.groups +
                " WHERE " + owner + " IN (" + owners + ") ORDER BY " + owner + ", number");
    bind(groupsQuery);
    std::map<std::int64_t, std::vector<CardGroup>> groups;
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
        if (group != ownGroups.end())
            group->cards.push_back(cardsQuery.text(2));
    }
    return groups;
}

// A change of a game's note or presence made here at `now`, after every change of it this
// record has heard of, from whatever clock: at most a moment after the latest time a change
// may carry.
void keepChange(Database& db, const std::string& game, const char* kind, const std::string& value,
                std::int64_t now) {
    Statement change(db, "INSERT INTO changes (game, kind, value, at, computer)"
                         " VALUES (?1, ?2, ?3, ?4, '') ON CONFLICT (game, kind) DO UPDATE"
                         " SET value = excluded.value,"
                         " at = max(excluded.at, min(changes.at, ?5) + 1), computer = ''");
    change.bind(1, game);
    change.bind(2, std::string(kind));
    change.bind(3, value);
    change.bind(4, now);
    change.bind(5, latestChangeTime(now));
    change.run();
}

// A group as every deck begins with it tells nothing of the deck.
bool asEveryDeckBegins(const CardGroup& group) {
    return group.cards.empty() && group.need == 1 && group.condition == Condition::AtLeast &&
           group.deadline == 0 && group.name == "Group " + std::to_string(group.number);
}

// Adds games with everything they keep, its statements made once for every game of one
// transaction.
class GameWriter {
public:
    GameWriter(Database& db, std::int64_t now)
        : db_(db), now_(now), hasGame_(db, "SELECT 1 FROM games WHERE game = ?"),
          addDeck_(db, "INSERT INTO decks (name) VALUES (?) ON CONFLICT DO NOTHING"),
          // A version known by its digest alone (from a CSV file, which has no lists) takes the
          // list of the first game that brings one.
          addVersion_(db, "INSERT INTO versions (deck, digest, list)"
                          " SELECT id, ?2, ?3 FROM decks WHERE name = ?1"
                          " ON CONFLICT DO UPDATE SET list = excluded.list WHERE list = ''"),
          learnList_(db, "UPDATE versions SET list = ?3 WHERE list = '' AND digest = ?2"
                         " AND deck = (SELECT id FROM decks WHERE name = ?1)"),
          addGame_(db, "INSERT INTO games (game, version, started, ended, result, note, computer)"
                       " SELECT ?7, v.id, ?3, ?4, ?5, ?6, ?8 FROM versions v"
                       " JOIN decks d ON d.id = v.deck WHERE d.name = ?1 AND v.digest = ?2"),
          // Brought back after it was removed (a redo, an undone deletion): present again, later
          // than its removal wherever that went.
          present_(db, "UPDATE changes SET value = 'present', at = max(?2, min(at, ?3) + 1),"
                       " computer = '' WHERE game = ?1 AND kind = 'presence'"),
          addCard_(db, "INSERT INTO cards (name) VALUES (?) ON CONFLICT DO NOTHING"),
          findCard_(db, "SELECT id FROM cards WHERE name = ?"),
          addDrawn_(db, "INSERT INTO drawn (game, position, card) VALUES (?, ?, ?)"),
          addLeft_(db, "INSERT INTO left_in_deck (game, card, copies) VALUES (?, ?, ?)"
                       " ON CONFLICT DO UPDATE SET copies = copies + excluded.copies"),
          groups_(db, GameGroups) {}

    // False, changing nothing, for a game the record holds already.
    bool add(const PlayedGame& game, const std::string& id) {
        hasGame_.bind(1, id);
        const bool known = hasGame_.step();
        hasGame_.reset();
        if (known)
            return false;
        addDeck_.bind(1, game.deckName);
        addDeck_.run();
        bindVersion(addVersion_, game);
        addVersion_.run();
        addGame_.bind(1, game.deckName);
        addGame_.bind(2, game.version);
        addGame_.bind(3, utcText(game.started));
        addGame_.bind(4, utcText(game.ended));
        addGame_.bind(5, std::string(game.won ? "won" : "lost"));
        addGame_.bind(6, game.note);
        addGame_.bind(7, id);
        addGame_.bind(8, game.computer);
        addGame_.run();
        const std::int64_t row = db_.lastInsertId();
        present_.bind(1, id);
        present_.bind(2, now_);
        present_.bind(3, latestChangeTime(now_));
        present_.run();
        for (std::size_t position = 0; position < game.drawn.size(); ++position) {
            addDrawn_.bind(1, row);
            addDrawn_.bind(2, static_cast<std::int64_t>(position + 1));
            addDrawn_.bind(3, cardRow(game.drawn[position]));
            addDrawn_.run();
        }
        for (const auto& [card, copies] : game.left) {
            addLeft_.bind(1, row);
            addLeft_.bind(2, cardRow(card));
            addLeft_.bind(3, copies);
            addLeft_.run();
        }
        groups_.write(row, game.groups);
        return true;
    }

    // The game's version, known by its digest alone, learns its list from the game: true when
    // it did.
    bool learnList(const PlayedGame& game) {
        if (game.listText.empty())
            return false;
        bindVersion(learnList_, game);
        learnList_.run();
        return db_.changes() > 0;
    }

private:
    static void bindVersion(Statement& statement, const PlayedGame& game) {
        statement.bind(1, game.deckName);
        statement.bind(2, game.version);
        statement.bind(3, game.listText);
    }

    // The card's row, made where the record has none. Games share their cards: each card is
    // looked up once per transaction.
    std::int64_t cardRow(const std::string& card) {
        const auto known = cardRows_.find(card);
        if (known != cardRows_.end())
            return known->second;
        addCard_.bind(1, card);
        addCard_.run();
        findCard_.bind(1, card);
        findCard_.step();
        const std::int64_t row = findCard_.number(0);
        findCard_.reset();
        cardRows_.emplace(card, row);
        return row;
    }

    Database& db_;
    std::int64_t now_;
    Statement hasGame_;
    Statement addDeck_;
    Statement addVersion_;
    Statement learnList_;
    Statement addGame_;
    Statement present_;
    Statement addCard_;
    Statement findCard_;
    Statement addDrawn_;
    Statement addLeft_;
    GroupWriter groups_;
    std::unordered_map<std::string, std::int64_t> cardRows_;
};

} // namespace

std::string GameRecord::userDatabase() {
    const std::string folder = files::programDataFolder();
    return folder.empty() ? folder : folder + "games.sqlite3";
}

GameRecord::GameRecord(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {}

bool GameRecord::isOneOfItsFiles(const std::string& path) const {
    for (const char* beside : {"", "-wal", "-shm", "-journal"})
        if (files::sameFile(path, path_ + beside))
            return true;
    return false;
}

GameRecord::~GameRecord() = default;

bool GameRecord::removeWithin(Database& db, const std::string& game) {
    Statement drop(db, "DELETE FROM games WHERE game = ?");
    drop.bind(1, game);
    drop.run();
    if (db.changes() == 0)
        return false;
    keepChange(db, game, "presence", "deleted", clock_());
    return true;
}

void GameRecord::changed() {
    if (changeListener_)
        changeListener_();
}

void GameRecord::stopWhen(const std::atomic<bool>* flag) {
    stop_ = flag;
    if (database_)
        database_->stopWhen(flag);
}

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
        throw RecordError("The record of games cannot be kept in " + folder +
                          ": it is not the user's own folder alone");
    auto tryOpen = [this] {
        // The journals SQLite makes beside the file take its rights: the user's alone.
        if (!files::makePrivateFile(path_))
            throw RecordError("The record of games " + path_ + " is not the user's own file");
        // A file shorter than the header every database begins with is none.
        if (const auto size = files::versionOf(path_).size; size > 0 && size < SqliteHeaderBytes)
            throw Damaged{};
        // Never through a link: nobody else's file is read or written as the record.
        auto database = std::make_unique<Database>(path_, BusyWaitMilliseconds);
        // The version needs no schema: a newer program's record is known before anything of it
        // is parsed, and a file whose header cannot even give it (no database, or one cut
        // shorter than its header says) is damaged.
        std::int64_t version = 0;
        try {
            version = database->number("PRAGMA user_version");
        } catch (const SqliteError& error) {
            if (isDamage(error))
                throw Damaged{};
            throw;
        }
        if (version > SchemaVersion)
            throw RecordError(path_ + " was made by a newer Zorvel");
        if (version < 0)
            throw RecordError(path_ + " is no record of games this Zorvel knows");
        // Making the check reads the schema: one this SQLite cannot parse fails here, and is
        // no damage. Once the check runs, what it finds or fails on is.
        Statement check(*database, "PRAGMA quick_check");
        try {
            while (check.step())
                if (!isConstraintFinding(check.text(0)) && check.text(0) != "ok")
                    throw Damaged{};
        } catch (const SqliteError& error) {
            if (isDamage(error))
                throw Damaged{};
            throw;
        }
        check.reset();
        // Two programs beginning a record at once race for the change of its journal, and
        // SQLite answers the loser at once (waiting there could deadlock): it tries again
        // within the usual wait.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyWaitMilliseconds);
        for (;;) {
            try {
                database->text("PRAGMA journal_mode = WAL");
                break;
            } catch (const SqliteError& error) {
                if (error.code() != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Another program may be making the same schema: the version is read again once this
        // one holds the write lock, and each step is taken once.
        if (version < SchemaVersion) {
            database->exec("PRAGMA foreign_keys = OFF");
            Transaction migration(*database);
            const auto now = database->number("PRAGMA user_version");
            if (now < 0 || now > SchemaVersion)
                throw RecordError(path_ + " was changed by another program while it was opened");
            for (auto step = now; step < SchemaVersion; ++step) {
                database->exec(Migrations[step]);
                database->exec("PRAGMA user_version = " + std::to_string(step + 1));
            }
            migration.commit();
        }
        database->exec("PRAGMA foreign_keys = ON");
        database->stopWhen(stop_);
        database_ = std::move(database);
    };
    try {
        try {
            tryOpen();
            return;
        } catch (const Damaged&) {
        }
        moveAside();
        tryOpen();
    } catch (const Damaged&) {
        throw RecordError(path_ + " cannot be used as the record of games");
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

void GameRecord::moveAside() {
    std::string aside = path_ + ".damaged-" + utcFileStamp(secondsNow());
    for (int attempt = 2; files::exists(aside); ++attempt)
        aside = path_ + ".damaged-" + utcFileStamp(secondsNow()) + "-" + std::to_string(attempt);
    if (!files::renameFile(path_, aside))
        throw RecordError(path_ + " is damaged and cannot be moved aside");
    for (const char* journal : {"-wal", "-shm"})
        if (files::exists(path_ + journal))
            files::renameFile(path_ + journal, aside + journal);
    movedAside_ = aside;
}

GameRecord::ReadMoment::ReadMoment(GameRecord& record) : record_(record) {
    if (record_.readMoments_ == 0) {
        try {
            record_.database().exec("BEGIN DEFERRED");
        } catch (const SqliteError& error) {
            throw RecordError(record_.path_ + ": " + error.what());
        }
    }
    ++record_.readMoments_;
}

GameRecord::ReadMoment::~ReadMoment() {
    if (--record_.readMoments_ == 0)
        sqlite3_exec(record_.database_->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

std::string GameRecord::add(const PlayedGame& game) {
    const std::string id = game.id.empty() ? randomId() : game.id;
    try {
        Database& db = database();
        Transaction transaction(db);
        // A game the record holds already (a result kept for the next start that was written
        // after all) stays as it is.
        if (!GameWriter(db, clock_()).add(game, id))
            return id;
        transaction.commit();
        changed();
        return id;
    } catch (const SqliteError& error) {
        throw RecordError("The game could not be recorded in " + path_ + ": " + error.what());
    }
}

std::size_t GameRecord::addGames(const std::vector<PlayedGame>& games) {
    if (games.empty())
        return 0;
    try {
        Database& db = database();
        Transaction transaction(db);
        GameWriter writer(db, clock_());
        std::size_t added = 0;
        bool learned = false;
        for (const PlayedGame& game : games) {
            if (writer.add(game, game.id.empty() ? randomId() : game.id))
                ++added;
            else
                learned = writer.learnList(game) || learned;
        }
        if (added == 0 && !learned)
            return 0;
        transaction.commit();
        changed();
        return added;
    } catch (const SqliteError& error) {
        throw RecordError("The games could not be added to " + path_ + ": " + error.what());
    }
}

bool GameRecord::remove(const std::string& game) {
    try {
        Database& db = database();
        Transaction transaction(db);
        const bool removed = removeWithin(db, game);
        transaction.commit();
        if (removed)
            changed();
        return removed;
    } catch (const SqliteError& error) {
        throw RecordError("The game could not be removed from " + path_ + ": " + error.what());
    }
}

std::optional<PlayedGame> GameRecord::take(const std::string& game) {
    try {
        Database& db = database();
        Transaction transaction(db);
        Statement read(db, "SELECT g.id, d.name, v.list, v.digest, g.started, g.ended,"
                           " g.result = 'won', g.note, g.computer FROM games g"
                           " JOIN versions v ON v.id = g.version JOIN decks d ON d.id = v.deck"
                           " WHERE g.game = ?");
        read.bind(1, game);
        if (!read.step())
            return std::nullopt;
        const std::int64_t row = read.number(0);
        PlayedGame taken;
        taken.id = game;
        taken.deckName = read.text(1);
        taken.listText = read.text(2);
        taken.version = read.text(3);
        taken.started = secondsOfUtcText(read.text(4));
        taken.ended = secondsOfUtcText(read.text(5));
        taken.won = read.number(6) != 0;
        taken.note = read.text(7);
        taken.computer = read.text(8);
        Statement drawn(db, "SELECT c.name FROM drawn dr JOIN cards c ON c.id = dr.card"
                            " WHERE dr.game = ? ORDER BY dr.position");
        drawn.bind(1, row);
        while (drawn.step())
            taken.drawn.push_back(drawn.text(0));
        Statement left(db, "SELECT c.name, l.copies FROM left_in_deck l"
                           " JOIN cards c ON c.id = l.card WHERE l.game = ? ORDER BY c.name");
        left.bind(1, row);
        while (left.step())
            taken.left.emplace_back(left.text(0), static_cast<std::int32_t>(left.number(1)));
        auto groups = readGroups(db, GameGroups, "?1", [row](Statement& q) { q.bind(1, row); });
        taken.groups = std::move(groups[row]);
        removeWithin(db, game);
        transaction.commit();
        changed();
        return taken;
    } catch (const SqliteError& error) {
        throw RecordError("The game could not be removed from " + path_ + ": " + error.what());
    }
}

void GameRecord::setNote(const std::string& game, const std::string& note) {
    try {
        Database& db = database();
        Transaction transaction(db);
        Statement update(db, "UPDATE games SET note = ? WHERE game = ?");
        update.bind(1, note);
        update.bind(2, game);
        update.run();
        if (db.changes() == 0)
            return;
        keepChange(db, game, "note", note, clock_());
        transaction.commit();
        changed();
    } catch (const SqliteError& error) {
        throw RecordError("The note could not be kept in " + path_ + ": " + error.what());
    }
}

namespace {

// Each table of a schema with its columns.
std::map<std::string, std::set<std::string>> tablesOf(Database& database,
                                                      const std::string& schema) {
    std::map<std::string, std::set<std::string>> tables;
    Statement names(database, "SELECT name FROM \"" + schema +
                                  "\".sqlite_schema WHERE type = 'table' AND rootpage <> 0");
    while (names.step())
        tables[names.text(0)];
    for (auto& [table, columns] : tables) {
        Statement info(database, "SELECT name FROM pragma_table_info(?1, ?2)");
        info.bind(1, table);
        info.bind(2, schema);
        while (info.step())
            columns.insert(info.text(0));
    }
    return tables;
}

// A statement of a schema with its spacing made alike, which SQLite keeps as it was written:
// each run of spaces one space, none beside a parenthesis, comma or semicolon. Spacing between
// words stays, so that "TEXTNOT NULL" (a type of that name, no rule) never passes for
// "TEXT NOT NULL".
std::string spacedAlike(const std::string& sql) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto isMark = [](char c) { return c == '(' || c == ')' || c == ',' || c == ';'; };
    std::string text;
    bool spaced = false;
    for (const char c : sql) {
        if (isSpace(c)) {
            spaced = true;
            continue;
        }
        if (spaced && !text.empty() && !isMark(c) && !isMark(text.back()))
            text += ' ';
        spaced = false;
        text += c;
    }
    return text;
}

// The longest a text of a record's column may be.
std::int64_t longestText(const std::string& column) {
    if (column == "list")
        return MaxListBytes;
    if (column == "note" || column == "value")
        return MaxNoteBytes;
    return MaxNameBytes;
}

// The schema of a record of `version`, made afresh.
std::unique_ptr<Database> schemaOfVersion(std::int64_t version) {
    auto schema = std::make_unique<Database>(":memory:", 0);
    for (std::int64_t step = 0; step < version && step < GameRecord::SchemaVersion; ++step)
        schema->exec(Migrations[step]);
    return schema;
}

} // namespace

void GameRecord::checkOutsideSchema(Database& database, const std::string& schema,
                                    std::int64_t version) {
    const auto madeAfresh = schemaOfVersion(version);
    Database& expected = *madeAfresh;
    std::map<std::string, std::string> made;
    {
        Statement objects(expected, "SELECT name, sql FROM sqlite_schema WHERE sql IS NOT NULL");
        while (objects.step())
            made[objects.text(0)] = spacedAlike(objects.text(1));
    }
    const auto expectedTables = tablesOf(expected, "main");
    {
        Statement objects(database, "SELECT type, name, coalesce(sql, '') FROM \"" + schema +
                                        "\".sqlite_schema WHERE name NOT LIKE 'sqlite\\_%'"
                                        " ESCAPE '\\' ORDER BY type <> 'view', type <> 'trigger'");
        while (objects.step()) {
            const std::string type = objects.text(0);
            const std::string name = objects.text(1);
            if (type == "view" || type == "trigger")
                throw RecordError("it holds a " + type +
                                  (expectedTables.count(name) ? " in the place of the table " + name
                                                              : ", which Zorvel never makes"));
            const auto there = made.find(name);
            if (there == made.end())
                throw RecordError("it holds the " + type + " " + name +
                                  ", which Zorvel never makes");
            if (there->second != spacedAlike(objects.text(2)))
                throw RecordError("its " + type + " " + name + " is not as Zorvel makes it");
        }
    }
    const auto found = tablesOf(database, schema);
    for (const auto& [table, columns] : expectedTables) {
        const auto there = found.find(table);
        if (there == found.end())
            throw RecordError("it has no table " + table);
        for (const std::string& column : columns)
            if (there->second.count(column) == 0)
                throw RecordError("its table " + table + " has no column " + column);
    }
}

void GameRecord::checkOutsideTexts(Database& database, const std::string& schema,
                                   std::int64_t version) {
    const auto madeAfresh = schemaOfVersion(version);
    Database& expected = *madeAfresh;
    // Each table read once.
    for (const auto& [table, columns] : tablesOf(expected, "main")) {
        std::string longer;
        Statement info(expected, "SELECT name FROM pragma_table_info(?1) WHERE type = 'TEXT'");
        info.bind(1, table);
        while (info.step())
            longer += std::string(longer.empty() ? "" : " OR ") + "length(CAST(\"" + info.text(0) +
                      "\" AS BLOB)) > " + std::to_string(longestText(info.text(0)));
        if (longer.empty())
            continue;
        if (database.number("SELECT EXISTS (SELECT 1 FROM \"" + schema + "\".\"" + table +
                            "\" WHERE " + longer + ")") != 0)
            throw RecordError("its table " + table + " holds a text longer than Zorvel writes");
    }
}

void GameRecord::checkCopy(const std::string& copy) {
    try {
        Database source(copy, Database::Reading::Immutable, BusyWaitMilliseconds);
        const OutsideReading bounded(source, MaxRecordValueBytes, files::versionOf(copy).size);
        const std::int64_t version = source.number("PRAGMA user_version");
        if (version > SchemaVersion)
            throw RecordError(copy + " was made by a newer Zorvel");
        if (version < 1)
            throw RecordError(copy + " is no record of games this Zorvel knows");
        {
            Statement check(source, "PRAGMA quick_check");
            while (check.step())
                if (!isConstraintFinding(check.text(0)) && check.text(0) != "ok")
                    throw RecordError(copy + " is damaged");
        }
        try {
            checkOutsideSchema(source, "main", version);
            checkOutsideTexts(source, "main", version);
        } catch (const RecordError& error) {
            throw RecordError(copy + " is no record of games: " + error.what());
        }
    } catch (const SqliteError& error) {
        if (OutsideReading::stopped(error))
            throw RecordError(copy + " is no record of games: " + OutsideReading::StoppedWhy);
        throw RecordError(copy + " cannot be read as a record of games: " + error.what());
    }
}

void GameRecord::replaceContentWith(const std::string& copy) {
    checkCopy(copy);
    try {
        Database source(copy, Database::Reading::Immutable, BusyWaitMilliseconds);
        database().copyContentFrom(source);
    } catch (const SqliteError& error) {
        throw RecordError("The record of games " + path_ + " could not be restored from " + copy +
                          ": " + error.what());
    }
    // A copy made by an earlier Zorvel is brought up to this one's schema by opening it again
    // at once: every other connection to the record then reads this one's schema.
    database_.reset();
    database();
    changed();
}

std::vector<CardGroup> GameRecord::deckGroups(const std::string& deckName) {
    try {
        const ReadMoment moment(*this);
        auto groups = readGroups(database(), DeckGroups, "SELECT id FROM decks WHERE name = ?1",
                                 [&deckName](Statement& q) { q.bind(1, deckName); });
        return groups.empty() ? std::vector<CardGroup>{} : std::move(groups.begin()->second);
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

void GameRecord::keepDeckGroups(const std::string& deckName, const std::vector<CardGroup>& groups) {
    std::vector<CardGroup> worthKeeping;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(worthKeeping),
                 [](const CardGroup& group) { return !asEveryDeckBegins(group); });
    try {
        Database& db = database();
        Transaction transaction(db);
        Statement forget(
            db, "DELETE FROM deck_groups WHERE deck = (SELECT id FROM decks WHERE name = ?)");
        forget.bind(1, deckName);
        forget.run();
        // A deck with nothing to keep is not made a row of its own for it.
        if (!worthKeeping.empty()) {
            Statement addDeck(db, "INSERT INTO decks (name) VALUES (?) ON CONFLICT DO NOTHING");
            addDeck.bind(1, deckName);
            addDeck.run();
            Statement deck(db, "SELECT id FROM decks WHERE name = ?");
            deck.bind(1, deckName);
            deck.step();
            GroupWriter(db, DeckGroups).write(deck.number(0), worthKeeping);
        }
        transaction.commit();
        changed();
    } catch (const SqliteError& error) {
        throw RecordError("The deck's groups could not be kept in " + path_ + ": " + error.what());
    }
}

std::vector<DeckSummary> GameRecord::decks(Since since) {
    try {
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
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::int64_t GameRecord::gameCount() {
    try {
        return database().number("SELECT COUNT(*) FROM games");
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

std::vector<VersionSummary> GameRecord::versions(const std::string& deckName, Since since) {
    try {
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
            if (!versions.empty() && !versions.back().listText.empty() && !version.listText.empty())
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
                                           const std::optional<std::string>& version, Since since) {
    try {
        const ReadMoment moment(*this);
        Database& db = database();
        // Another computer by the name it last gave, or by its identity before it gave one.
        Statement query(db, std::string("SELECT g.id, g.game, v.digest, g.started, g.ended,"
                                        " g.result = 'won', g.note, CASE g.computer WHEN ''"
                                        " THEN '' ELSE coalesce(nullif((SELECT name FROM"
                                        " computers WHERE id = g.computer), ''), g.computer)"
                                        " END") +
                                GamesOfDeck + " ORDER BY g.ended DESC, g.id DESC");
        bindDeck(query, deckName, version, since);
        std::vector<GameSummary> games;
        std::map<std::int64_t, std::size_t> byRow;
        while (query.step()) {
            byRow[query.number(0)] = games.size();
            games.push_back({query.text(1),
                             query.text(2),
                             secondsOfUtcText(query.text(3)),
                             secondsOfUtcText(query.text(4)),
                             query.number(5) != 0,
                             {},
                             query.text(6),
                             {},
                             query.text(7),
                             {},
                             {}});
        }
        Statement cards(db, std::string("SELECT dr.game, c.name FROM drawn dr JOIN cards c ON"
                                        " c.id = dr.card JOIN games g ON g.id = dr.game") +
                                GamesOfDeck.substr(GamesOfDeck.find(" JOIN versions")) +
                                " ORDER BY dr.game, dr.position");
        bindDeck(cards, deckName, version, since);
        while (cards.step())
            games[byRow.at(cards.number(0))].drawn.push_back(cards.text(1));
        for (auto& [row, groups] :
             readGroups(db, GameGroups, std::string("SELECT g.id") + GamesOfDeck,
                        [&](Statement& q) { bindDeck(q, deckName, version, since); }))
            games[byRow.at(row)].groups = std::move(groups);
        return games;
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::vector<CardEffect> GameRecord::cards(const std::string& deckName,
                                          const std::optional<std::string>& version) {
    return cardsOfDeck(versions(deckName), games(deckName, version), version);
}

std::vector<GroupEffect> GameRecord::groups(const std::string& deckName,
                                            const std::optional<std::string>& version) {
    const ReadMoment moment(*this);
    return groupsOfDeck(deckGroups(deckName), games(deckName, version));
}

std::int64_t latestChangeTime(std::int64_t now) {
    return std::min(now, std::numeric_limits<std::int64_t>::max() - ChangesAheadMilliseconds) +
           ChangesAheadMilliseconds;
}

} // namespace zorvel::record
