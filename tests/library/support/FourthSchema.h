#pragma once

// A record, or a copy of one, taken back to an earlier schema as a Zorvel of that schema wrote
// it. The fourth: its groups had no condition nor deadline and needed at least one card, and it
// kept no mark of its own.
#include "record/Sqlite.h"

#include <string>
#include <utility>

namespace zorvel::testing {

// Taken back to the sixth schema: its games said no opponent nor who went first, its changes
// were of notes and presence alone, and it kept no versions counted.
inline void backToTheSixthSchema(record::Database& db) {
    db.exec("DROP TABLE versions_counted_chosen;"
            "DROP TABLE versions_counted;"
            "ALTER TABLE games DROP COLUMN went_first;"
            "ALTER TABLE games DROP COLUMN opponent;"
            "ALTER TABLE changes RENAME TO changes_7;"
            "CREATE TABLE changes ("
            "  game TEXT NOT NULL,"
            "  kind TEXT NOT NULL CHECK (kind IN ('note', 'presence')),"
            "  value TEXT NOT NULL,"
            "  at INTEGER NOT NULL,"
            "  computer TEXT NOT NULL DEFAULT '',"
            "  PRIMARY KEY (game, kind)) WITHOUT ROWID;"
            "INSERT INTO changes SELECT * FROM changes_7 WHERE kind IN ('note', 'presence');"
            "DROP TABLE changes_7;"
            "PRAGMA user_version = 6");
}

inline void backToTheFourthSchema(record::Database& db) {
    backToTheSixthSchema(db);
    for (const auto& [table, owner] :
         {std::pair{"deck_groups", "deck INTEGER NOT NULL REFERENCES decks(id)"},
          std::pair{"game_groups",
                    "game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE"}}) {
        const std::string name = table;
        const std::string key = name == "deck_groups" ? "deck" : "game";
        db.exec("CREATE TEMP TABLE old AS SELECT " + key + ", number, name, need FROM " + name +
                "; DROP TABLE " + name + "; CREATE TABLE " + name + " (" + owner +
                ", number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 4), name TEXT NOT"
                " NULL, need INTEGER NOT NULL CHECK (need >= 1), PRIMARY KEY (" +
                key + ", number)) WITHOUT ROWID; INSERT INTO " + name +
                " SELECT * FROM temp.old; DROP TABLE temp.old;");
    }
    db.exec("DROP TABLE this_record; PRAGMA user_version = 4");
}

} // namespace zorvel::testing
