#pragma once

// The record's earlier schemas as the Zorvels of those schemas made a new record, each written
// once: tests/fixtures/records/schema-N.sql, a statement a line, as SQLite keeps them.
#include "record/Sqlite.h"

#include "TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvel::testing {

// The statements of schema `version`, its version said last: run on an empty database, they
// make a record of that schema.
inline std::string oldSchema(int version) {
    const std::string file =
        std::string(ZORVEL_FIXTURES) + "/records/schema-" + std::to_string(version) + ".sql";
    const std::string text = readFile(file);
    if (text.empty())
        throw std::runtime_error(file + " cannot be read");
    std::string statements;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (!line.empty() && line.rfind("--", 0) != 0)
            statements += line + "\n";
    }
    return statements;
}

// A record of today's schema taken back to schema `version`, as a Zorvel of that schema would
// have kept it: each of its tables as that schema made it, with the columns it had then and
// without the rows it could not hold (a change of a kind it did not know), the tables it did not
// have gone.
inline void backToSchema(record::Database& db, int version) {
    record::Database old(":memory:", 0);
    old.exec(oldSchema(version));
    const auto namesOf = [](record::Database& database, const std::string& sql) {
        std::vector<std::string> names;
        record::Statement query(database, sql);
        while (query.step())
            names.push_back(query.text(0));
        return names;
    };
    const std::string Tables =
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
        " ORDER BY rowid";
    const std::vector<std::string> today = namesOf(db, Tables);
    db.exec("PRAGMA foreign_keys = OFF");
    for (const std::string& table : namesOf(old, Tables)) {
        const std::string quoted = "\"" + table + "\"";
        const std::string ColumnsOf = "SELECT name FROM pragma_table_info('" + table + "')";
        const std::vector<std::string> had = namesOf(db, ColumnsOf);
        std::string columns;
        for (const std::string& column : namesOf(old, ColumnsOf))
            if (std::find(had.begin(), had.end(), column) != had.end())
                columns += (columns.empty() ? "" : ", ") + column;
        db.exec("CREATE TEMP TABLE old AS SELECT * FROM " + quoted + "; DROP TABLE " + quoted +
                "; " +
                old.text("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = '" + table +
                         "'") +
                "; INSERT OR IGNORE INTO " + quoted + " (" + columns + ") SELECT " + columns +
                " FROM temp.old; DROP TABLE temp.old;");
    }
    for (const std::string& index :
         namesOf(old, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"))
        db.exec(index);
    for (const std::string& table : today)
        if (old.number("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = '" +
                       table + "'") == 0)
            db.exec("DROP TABLE \"" + table + "\"");
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

} // namespace zorvel::testing
