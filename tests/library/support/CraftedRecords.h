#pragma once

// Records made to harm whoever reads them, as a copy of another computer, an import or a
// backup to restore could be: each begins as a record of Zorvel's with a game in it, and is
// changed by SQL of a plain connection.
#include <string>
#include <vector>

namespace zorvel::testing {

struct CraftedRecord {
    const char* name;
    std::string sql;
    // What the refusal says, beside the file's name.
    const char* words;
};

// A view in the place of the table of games, with the columns Zorvel's has, over `rows`.
inline std::string gamesViewOver(const std::string& rows, const std::string& note) {
    return "DROP TABLE games; CREATE VIEW games AS " + rows +
           " SELECT i AS id, printf('%032x', i) AS game, 1 AS version,"
           " '2025-12-06T05:36:40Z' AS started, '2025-12-06T05:46:40Z' AS ended,"
           " 'won' AS result, " +
           note + " AS note, '' AS computer FROM n";
}

inline const std::vector<CraftedRecord>& craftedRecords() {
    static const std::vector<CraftedRecord> records{
        // 77 KB on disk, 900 MB of note when read.
        {"GamesAViewWithAHugeNote",
         gamesViewOver("WITH n(i) AS (SELECT 1)", "printf('%.*c', 900000000, 'x')"), "view"},
        {"GamesAnEndlessRecursiveView",
         gamesViewOver("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)", "''"),
         "view"},
        {"ANoteLongerThanZorvelWrites", "UPDATE games SET note = printf('%.*c', 300000, 'x')",
         "longer than Zorvel writes"},
        {"AColumnZorvelNeverMakes", "ALTER TABLE games ADD COLUMN secret TEXT",
         "not as Zorvel makes it"},
        {"ATriggerOnItsGames",
         "CREATE TRIGGER grows AFTER INSERT ON games BEGIN"
         " UPDATE games SET note = note || printf('%.*c', 1000000, 'x'); END",
         "trigger"},
        {"AnIndexOverAnExpression", "CREATE INDEX padded ON games (printf('%.*c', 100000, note))",
         "never makes"},
        // One space less: a type "TEXTNOT" and no rule, so that a note may be missing.
        {"ATypeRunIntoItsRule",
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql,"
         " 'note TEXT NOT NULL', 'note TEXTNOT NULL') WHERE name = 'games'",
         "not as Zorvel makes it"},
    };
    return records;
}

} // namespace zorvel::testing
