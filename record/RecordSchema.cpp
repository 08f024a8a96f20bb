#include "record/RecordSchema.h"

#include "deck/CardGroups.h"

#include "record/GameFields.h"
#include "record/GameRecord.h"
#include "record/Sqlite.h"

#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
    // 7: the opponent's deck kind, in the player's own words, and who went first ('player',
    // 'opponent'; '' where not said), each of which may change after the game, kept as its note
    // is. The changes are copied into a table of the new shape, which then takes the old one's
    // name, so that what the player made over the old one reads the new one. A change the old
    // table's rules never allowed (a rule SQLite can be told to pass over) is left behind: no
    // Zorvel wrote it, and none reads it. And which versions count in a deck's figures.
    "ALTER TABLE games ADD COLUMN opponent TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE games ADD COLUMN went_first TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE changes_7 ("
    "  game TEXT NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('note', 'presence', 'opponent', 'went_first')),"
    "  value TEXT NOT NULL,"
    "  at INTEGER NOT NULL,"
    "  computer TEXT NOT NULL DEFAULT '',"
    "  PRIMARY KEY (game, kind)) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO changes_7 SELECT game, kind, value, at, computer FROM changes"
    "  WHERE kind IN ('note', 'presence');"
    "DROP TABLE changes;"
    "ALTER TABLE changes_7 RENAME TO changes;"
    // Which of a deck's versions count in its figures, as the player chose them, kept by the
    // deck's name: all versions (no row), those since the deck last changed, or the versions
    // chosen, by digest.
    "CREATE TABLE versions_counted ("
    "  deck TEXT PRIMARY KEY,"
    "  which TEXT NOT NULL CHECK (which IN ('since the last change', 'chosen'))) WITHOUT ROWID;"
    "CREATE TABLE versions_counted_chosen ("
    "  deck TEXT NOT NULL REFERENCES versions_counted(deck) ON DELETE CASCADE,"
    "  version TEXT NOT NULL,"
    "  PRIMARY KEY (deck, version)) WITHOUT ROWID;",
};
static_assert(std::size(Migrations) == SchemaVersion);
static_assert(CardGroups::Count == 4, "the tables of groups hold numbers 1 to 4");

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

// The longest a text of a record's column may be: a game's as its field says, a change's value
// as long as a note.
std::int64_t longestText(const std::string& table, const std::string& column) {
    if (table == "games")
        for (const GameField& field : gameFields())
            if (field.column && column == field.column)
                return field.longest;
    if (column == "list")
        return MaxListBytes;
    if (column == "value")
        return MaxNoteBytes;
    return MaxNameBytes;
}

// The schema of a record of `version`, made afresh.
std::unique_ptr<Database> schemaOfVersion(std::int64_t version) {
    auto schema = std::make_unique<Database>(":memory:", 0);
    for (std::int64_t step = 0; step < version && step < SchemaVersion; ++step)
        schema->exec(Migrations[step]);
    return schema;
}

} // namespace

void migrate(Database& database, std::int64_t from) {
    // A table changes shape as SQLite advises: a new one made, filled, the old one dropped and
    // the new one renamed to its name. Renamed the legacy way, views and triggers are left as
    // the player wrote them, so that one over a table long gone (which the newer way refuses to
    // pass) stops no opening, and those over the table read its new shape. Triggers go with
    // their table and are made again.
    std::vector<std::pair<std::string, std::string>> triggers;
    {
        Statement made(database, "SELECT name, sql FROM sqlite_schema WHERE type = 'trigger'"
                                 " AND sql IS NOT NULL");
        while (made.step())
            triggers.emplace_back(made.text(0), made.text(1));
    }
    database.exec("PRAGMA legacy_alter_table = ON");
    try {
        for (auto step = from; step < SchemaVersion; ++step) {
            database.exec(Migrations[step]);
            database.exec("PRAGMA user_version = " + std::to_string(step + 1));
        }
        for (const auto& [name, sql] : triggers) {
            Statement there(database, "SELECT EXISTS (SELECT 1 FROM sqlite_schema"
                                      " WHERE type = 'trigger' AND name = ?1)");
            there.bind(1, name);
            if (there.step() && there.number(0) == 0)
                database.exec(sql);
        }
    } catch (...) {
        database.exec("PRAGMA legacy_alter_table = OFF");
        throw;
    }
    database.exec("PRAGMA legacy_alter_table = OFF");
}

void checkOutsideSchema(Database& database, const std::string& schema, std::int64_t version) {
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

void checkOutsideTexts(Database& database, const std::string& schema, std::int64_t version) {
    const auto madeAfresh = schemaOfVersion(version);
    Database& expected = *madeAfresh;
    // Each table read once.
    for (const auto& [table, columns] : tablesOf(expected, "main")) {
        std::string longer;
        Statement info(expected, "SELECT name FROM pragma_table_info(?1) WHERE type = 'TEXT'");
        info.bind(1, table);
        while (info.step())
            longer += std::string(longer.empty() ? "" : " OR ") + "length(CAST(\"" + info.text(0) +
                      "\" AS BLOB)) > " + std::to_string(longestText(table, info.text(0)));
        if (longer.empty())
            continue;
        if (database.number("SELECT EXISTS (SELECT 1 FROM \"" + schema + "\".\"" + table +
                            "\" WHERE " + longer + ")") != 0)
            throw RecordError("its table " + table + " holds a text longer than Zorvel writes");
    }
}

} // namespace zorvel::record
