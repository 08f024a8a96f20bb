#include "record/GameRecord.h"

#include "base/Files.h"
#include "base/PathText.h"
#include "base/RandomId.h"
#include "base/UtcTime.h"
#include "deck/CardGroups.h"

#include "record/DeckVersion.h"
#include "record/GameFields.h"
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

// Whether SQLite's own check finds the file whole. Making the check reads the schema: one this
// SQLite cannot parse fails there (SqliteError), and is no damage. Once the check runs, what it
// finds or fails on is.
bool undamaged(Database& database) {
    Statement check(database, "PRAGMA quick_check");
    try {
        while (check.step())
            if (!isConstraintFinding(check.text(0)) && check.text(0) != "ok")
                return false;
    } catch (const SqliteError& error) {
        if (isDamage(error))
            return false;
        throw;
    }
    return true;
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

// What a game is read back by: its row, each field the record reads (gameFields), and the
// computer it was played on by the name it last gave, or by its identity before it gave one
// (empty for this one).
std::string readingGames(std::string_view computer) {
    std::string selected = "SELECT g.id";
    for (const GameField& field : gameFields())
        if (field.selected)
            selected += std::string(", ") + field.selected;
    return selected + ", " + std::string(computer);
}
constexpr std::string_view ComputerAsKept = "g.computer";
constexpr std::string_view ComputerByName =
    "CASE g.computer WHEN '' THEN '' ELSE coalesce(nullif((SELECT name FROM computers"
    " WHERE id = g.computer), ''), g.computer) END";

// The game read by readingGames, its computer where `computer` put it. A text not as Zorvel
// writes it, which the record's own rules let pass, is read as not said.
PlayedGame gameRead(const Statement& query) {
    PlayedGame game;
    int column = 1;
    for (const GameField& field : gameFields())
        if (field.selected)
            giveKept(field, game, query.text(column++));
    game.computer = query.text(column);
    return game;
}

// The games of the query `from` over g, v and d (its parameters bound by `bind`) in the order
// `order`, with their cards drawn, and their places by row.
struct GamesRead {
    std::vector<PlayedGame> games;
    std::map<std::int64_t, std::size_t> byRow;
};
GamesRead readGames(Database& db, const std::string& from, const std::string& order,
                    const std::function<void(Statement&)>& bind) {
    GamesRead read;
    Statement query(db, readingGames(ComputerByName) + from + order);
    bind(query);
    while (query.step()) {
        read.byRow[query.number(0)] = read.games.size();
        read.games.push_back(gameRead(query));
    }
    Statement cards(db, "SELECT dr.game, c.name FROM drawn dr JOIN cards c ON c.id = dr.card"
                        " JOIN games g ON g.id = dr.game" +
                            from.substr(from.find(" JOIN versions")) +
                            " ORDER BY dr.game, dr.position");
    bind(cards);
    while (cards.step())
        read.games[read.byRow.at(cards.number(0))].drawn.push_back(cards.text(1));
    return read;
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
          addGame_(db, addingGame()),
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
        int parameter = 3;
        for (const GameField& field : gameFields())
            if (field.column)
                // The identity, drawn where the game came without one.
                addGame_.bind(parameter++,
                              std::string_view(field.column) == "game" ? id : field.text(game));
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
    // Each field kept in the table of games from the parameters ?3 on.
    static std::string addingGame() {
        std::string columns;
        std::string values;
        int parameter = 3;
        for (const GameField& field : gameFields())
            if (field.column) {
                columns += std::string(", \"") + field.column + "\"";
                values += ", ?" + std::to_string(parameter++);
            }
        return "INSERT INTO games (version" + columns + ") SELECT v.id" + values +
               " FROM versions v JOIN decks d ON d.id = v.deck WHERE d.name = ?1 AND v.digest = ?2";
    }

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
        if (!undamaged(*database))
            throw Damaged{};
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
            migrate(*database, now);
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
        Statement read(db, readingGames(ComputerAsKept) +
                               ", v.list FROM games g JOIN versions v ON v.id = g.version"
                               " JOIN decks d ON d.id = v.deck WHERE g.game = ?");
        read.bind(1, game);
        if (!read.step())
            return std::nullopt;
        const std::int64_t row = read.number(0);
        PlayedGame taken = gameRead(read);
        taken.listText = read.text(read.columns() - 1);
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
    change(game, gameField("note"), note, "The note");
}

void GameRecord::change(const std::string& game, const GameField& field, const std::string& text,
                        const std::string& what) {
    try {
        Database& db = database();
        Transaction transaction(db);
        Statement update(db, std::string("UPDATE games SET \"") + field.column +
                                 "\" = ? WHERE game = ?");
        update.bind(1, text);
        update.bind(2, game);
        update.run();
        if (db.changes() == 0)
            return;
        keepChange(db, game, field.changeKind, text, clock_());
        transaction.commit();
        changed();
    } catch (const SqliteError& error) {
        throw RecordError(what + " could not be kept in " + path_ + ": " + error.what());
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
        if (!undamaged(source))
            throw RecordError(copy + " is damaged");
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
        const auto bind = [&](Statement& q) { bindDeck(q, deckName, version, since); };
        GamesRead read = readGames(db, GamesOfDeck, " ORDER BY g.ended DESC, g.id DESC", bind);
        std::vector<GameSummary> games;
        games.reserve(read.games.size());
        for (PlayedGame& game : read.games)
            games.push_back({std::move(game.id),
                             std::move(game.version),
                             game.started,
                             game.ended,
                             game.won,
                             std::move(game.drawn),
                             std::move(game.note),
                             {},
                             std::move(game.computer),
                             std::move(game.opponent),
                             game.wentFirst});
        for (auto& [row, groups] :
             readGroups(db, GameGroups, std::string("SELECT g.id") + GamesOfDeck, bind))
            games[read.byRow.at(row)].groups = std::move(groups);
        return games;
    } catch (const SqliteError& error) {
        throw RecordError(path_ + ": " + error.what());
    }
}

std::vector<PlayedGame> GameRecord::everyGame() {
    try {
        const ReadMoment moment(*this);
        return readGames(database(),
                         " FROM games g JOIN versions v ON v.id = g.version"
                         " JOIN decks d ON d.id = v.deck",
                         " ORDER BY g.ended, g.id", [](Statement&) {})
            .games;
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
