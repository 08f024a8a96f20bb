#include "record/RecordFolder.h"

#include "base/Files.h"

#include "record/GameFields.h"
#include "record/Sqlite.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace zorvel::record {
namespace {

// What a reading of a copy leaves in the record's own connection: the copy attached, and the
// tables its new games were read into before a byte of the record changes.
class CopyReading {
public:
    explicit CopyReading(Database& db) : db_(db) {}
    CopyReading(const CopyReading&) = delete;
    CopyReading& operator=(const CopyReading&) = delete;
    ~CopyReading() {
        for (const char* table :
             {"incoming", "incoming_versions", "incoming_drawn", "incoming_left", "incoming_groups",
              "incoming_group_cards", "incoming_changes"})
            sqlite3_exec(db_.handle(), ("DROP TABLE IF EXISTS temp." + std::string(table)).c_str(),
                         nullptr, nullptr, nullptr);
        sqlite3_exec(db_.handle(), "DETACH DATABASE copy", nullptr, nullptr, nullptr);
    }

private:
    Database& db_;
};

// The copy's games that the record lacks, with what the record keeps of each, its cards by
// name; and every change the copy kept. Read whole before the record is written, so that what
// fails here is the copy's, and what fails after is the record's.
// $fields: the fields kept in the table of games, each empty where the copy's schema lacks it;
// $plan: a group's condition and deadline, which a copy of the fourth schema lacks.
constexpr const char* ReadTheCopy =
    "CREATE TEMP TABLE incoming AS"
    "  SELECT g.id AS row, d.name AS deck, v.digest, v.id AS version_row$fields"
    "  FROM copy.games g JOIN copy.versions v ON v.id = g.version"
    "  JOIN copy.decks d ON d.id = v.deck"
    "  WHERE g.result IN ('won', 'lost') AND g.game NOT IN (SELECT game FROM main.games);"
    // A version's list once, however many games played it: copied into each game's row, one
    // long list made a copy of a few megabytes cost tens of gigabytes.
    "CREATE TEMP TABLE incoming_versions AS"
    "  SELECT v.id AS version_row, v.list FROM copy.versions v"
    "  WHERE v.id IN (SELECT version_row FROM temp.incoming);"
    "CREATE TEMP TABLE incoming_drawn AS"
    "  SELECT i.row, x.position, c.name AS card FROM temp.incoming i"
    "  JOIN copy.drawn x ON x.game = i.row JOIN copy.cards c ON c.id = x.card;"
    "CREATE TEMP TABLE incoming_left AS"
    "  SELECT i.row, c.name AS card, x.copies FROM temp.incoming i"
    "  JOIN copy.left_in_deck x ON x.game = i.row JOIN copy.cards c ON c.id = x.card;"
    "CREATE TEMP TABLE incoming_groups AS"
    "  SELECT i.row, x.number, x.name, x.need, $plan FROM temp.incoming i"
    "  JOIN copy.game_groups x ON x.game = i.row;"
    "CREATE TEMP TABLE incoming_group_cards AS"
    "  SELECT i.row, x.number, x.position, c.name AS card FROM temp.incoming i"
    "  JOIN copy.game_group_cards x ON x.game = i.row JOIN copy.cards c ON c.id = x.card;";

// The kinds of change a copy may hold: a game's presence, and each field that changes.
std::string kindsOfChange() {
    std::string kinds = "'presence'";
    for (const GameField& field : gameFields())
        if (field.changeKind)
            kinds += std::string(", '") + field.changeKind + "'";
    return kinds;
}

// Every change the copy kept, none dated before 1970 nor later than `latest`, the latest time a
// change may carry here: a time made up, or a clock set wrong, gains no more.
std::string readTheCopysChanges(std::int64_t latest) {
    return "CREATE TEMP TABLE incoming_changes AS SELECT game, kind, value,"
           " CAST(min(max(at, 0), " +
           std::to_string(latest) +
           ") AS INTEGER) AS at, computer FROM copy.changes WHERE kind IN (" + kindsOfChange() +
           ")";
}

// A computer named in the copy: its own games carry no name there, and this computer's are this
// computer's here. ?1 is the copy's computer, ?2 this one.
constexpr const char* ComputerHere =
    "CASE computer WHEN '' THEN ?1 WHEN ?2 THEN '' ELSE computer END";

// The copy's games' fields kept in the table of games, as read from the copy of `schema`.
std::string fieldsOfCopy(std::int64_t schema) {
    std::string fields;
    for (const GameField& field : gameFields())
        if (field.column)
            fields += field.since <= schema ? std::string(", g.\"") + field.column + "\""
                                            : std::string(", '' AS \"") + field.column + "\"";
    return fields;
}

// The columns of a new game from the copy, and their values from the game `i` read from it, its
// computer as named here.
std::pair<std::string, std::string> fieldsFromCopy() {
    std::string columns;
    std::string values;
    for (const GameField& field : gameFields())
        if (field.column) {
            const std::string column = std::string("\"") + field.column + "\"";
            columns += ", " + column;
            values += ", " + (column == "\"computer\"" ? std::string(ComputerHere) : "i." + column);
        }
    return {columns, values};
}

} // namespace

bool RecordFolder::takeIn(Database& db, std::int64_t now, const std::string& copy,
                          const std::string& computer, const std::string& self,
                          const std::string& version, std::int64_t bytes) const {
    // On Windows a synchronisation client may hold the copy for a moment: it is waited for as
    // every file read is.
    if (const files::ReadFile opened(copy); opened.error() != 0)
        throw Unreadable{"it cannot be opened: " + files::systemMessage(opened.error())};
    std::string name;
    const CopyReading reading(db);
    try {
        // Read as a file that may have been made to harm: every value, statement and step
        // bounded, until what the record keeps of it is read.
        const OutsideReading bounded(db, MaxRecordValueBytes, bytes);
        Statement attach(db, "ATTACH DATABASE ?1 AS copy");
        // Without a lock, a journal or a write: the copy's writer is on another computer, and
        // replaces the file whole or not at all.
        attach.bind(1, uriOf(copy, "mode=ro&immutable=1"));
        attach.run();
        const std::int64_t schema = db.number("PRAGMA copy.user_version");
        if (schema > SchemaVersion)
            throw Unreadable{"it was made by a newer Zorvel"};
        // An earlier Zorvel's copy holds every table read here; one of the schema before groups
        // had conditions holds every group as "at least".
        if (schema < SharedSchema)
            throw Unreadable{"it is no copy of a record of games"};
        try {
            checkOutsideSchema(db, "copy", schema);
            checkOutsideTexts(db, "copy", schema);
        } catch (const RecordError& error) {
            throw Refused{error.what()};
        }
        // A time past what an integer holds was stored as a real number by an earlier Zorvel.
        if (db.number("SELECT EXISTS (SELECT 1 FROM copy.changes"
                      " WHERE typeof(at) NOT IN ('integer', 'real'))"))
            throw Refused{"a change in it is not dated as Zorvel dates one"};
        std::string readTheCopy = ReadTheCopy;
        readTheCopy.replace(readTheCopy.find("$fields"), 7, fieldsOfCopy(schema));
        readTheCopy.replace(readTheCopy.find("$plan"), 5,
                            schema < GroupConditionsSchema
                                ? "'at least' AS condition, 0 AS deadline"
                                : "x.condition, x.deadline");
        db.exec(readTheCopy);
        db.exec(readTheCopysChanges(latestChangeTime(now)));
        Statement named(db, "SELECT name FROM copy.computers WHERE id = ?1");
        named.bind(1, computer);
        if (named.step())
            name = named.text(0);
    } catch (const SqliteError& error) {
        if (OutsideReading::stopped(error))
            throw Refused{OutsideReading::StoppedWhy};
        if (error.code() == SQLITE_TOOBIG)
            throw Refused{"it holds a value longer than Zorvel writes"};
        throw Unreadable{error.what()};
    }

    Transaction transaction(db);
    // With this computer's and the copy's computer's identities, which name the computers.
    const auto runNaming = [&](const std::string& sql) {
        Statement statement(db, sql);
        statement.bind(1, computer);
        statement.bind(2, self);
        statement.run();
    };
    // The latest change of each game's note and presence wins; two made at one moment are told
    // apart alike on every computer.
    runNaming(std::string("INSERT INTO changes (game, kind, value, at, computer)"
                          " SELECT game, kind, value, at, ") +
              ComputerHere +
              " FROM temp.incoming_changes WHERE true ON CONFLICT (game, kind) DO UPDATE"
              " SET value = excluded.value, at = excluded.at, computer = excluded.computer"
              " WHERE (excluded.at, excluded.value) > (changes.at, changes.value)");
    std::int64_t changes = db.changes();
    db.exec("DELETE FROM temp.incoming WHERE game IN (SELECT game FROM changes"
            " WHERE kind = 'presence' AND value = 'deleted')");
    // Decks by name, versions by digest, cards by name: as the record files its own.
    db.exec("INSERT INTO decks (name) SELECT deck FROM temp.incoming WHERE true"
            " ON CONFLICT DO NOTHING;"
            "INSERT INTO versions (deck, digest, list) SELECT d.id, i.digest, x.list"
            " FROM (SELECT DISTINCT deck, digest, version_row FROM temp.incoming) i"
            " JOIN temp.incoming_versions x ON x.version_row = i.version_row"
            " JOIN decks d ON d.name = i.deck WHERE true ON CONFLICT DO NOTHING;"
            "INSERT INTO cards (name) SELECT card FROM (SELECT card FROM temp.incoming_drawn"
            " UNION SELECT card FROM temp.incoming_left UNION SELECT card FROM"
            " temp.incoming_group_cards) WHERE true ON CONFLICT DO NOTHING;");
    const auto [columns, values] = fieldsFromCopy();
    runNaming("INSERT INTO games (version" + columns + ") SELECT v.id" + values +
              " FROM temp.incoming i JOIN decks d ON d.name = i.deck"
              " JOIN versions v ON v.deck = d.id AND v.digest = i.digest"
              " WHERE true ON CONFLICT DO NOTHING");
    changes += db.changes();
    // What each new game holds, found by its identity.
    db.exec("INSERT INTO drawn (game, position, card) SELECT g.id, x.position, c.id"
            " FROM temp.incoming_drawn x JOIN temp.incoming i ON i.row = x.row"
            " JOIN games g ON g.game = i.game JOIN cards c ON c.name = x.card"
            " WHERE true ON CONFLICT DO NOTHING;"
            "INSERT INTO left_in_deck (game, card, copies) SELECT g.id, c.id, x.copies"
            " FROM temp.incoming_left x JOIN temp.incoming i ON i.row = x.row"
            " JOIN games g ON g.game = i.game JOIN cards c ON c.name = x.card"
            " WHERE true ON CONFLICT DO NOTHING;"
            "INSERT INTO game_groups (game, number, name, need, condition, deadline)"
            " SELECT g.id, x.number, x.name, x.need, x.condition, x.deadline"
            " FROM temp.incoming_groups x"
            " JOIN temp.incoming i ON i.row = x.row JOIN games g ON g.game = i.game"
            " WHERE true ON CONFLICT DO NOTHING;"
            "INSERT INTO game_group_cards (game, number, position, card)"
            " SELECT g.id, x.number, x.position, c.id FROM temp.incoming_group_cards x"
            " JOIN temp.incoming i ON i.row = x.row JOIN games g ON g.game = i.game"
            " JOIN cards c ON c.name = x.card WHERE true ON CONFLICT DO NOTHING;");
    // The games held before, as the changes just heard of leave them.
    db.exec("DELETE FROM games WHERE game IN (SELECT game FROM changes"
            " WHERE kind = 'presence' AND value = 'deleted')");
    changes += db.changes();
    for (const GameField& field : gameFields())
        if (field.changeKind) {
            const std::string column = std::string("\"") + field.column + "\"";
            db.exec("UPDATE games SET " + column +
                    " = c.value FROM changes c WHERE c.game ="
                    " games.game AND c.kind = '" +
                    field.changeKind + "' AND games." + column + " <> c.value");
            changes += db.changes();
        }
    Statement read(db, "INSERT INTO computers (id, name, copy_read) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT (id) DO UPDATE SET name = excluded.name,"
                       " copy_read = excluded.copy_read, unreadable_since = 0,"
                       " unreadable_said = 0");
    read.bind(1, computer);
    read.bind(2, name);
    read.bind(3, version);
    read.run();
    transaction.commit();
    return changes > 0;
}

} // namespace zorvel::record
