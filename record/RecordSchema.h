#pragma once

#include <cstdint>
#include <string>

namespace zorvel::record {

class Database;

// The record's schema: every version's tables and columns, made by its migrations, and the
// checks that a file from outside holds a schema as Zorvel makes it. Nothing else knows them.

// The database's schema version (PRAGMA user_version) that this program writes.
constexpr int SchemaVersion = 7;
// The first schema whose games have an identity that travels with them, the first with groups,
// the first whose copies travel through a record folder, the first whose groups have conditions,
// the first whose copies name the record that wrote them, and the first whose games say the
// opponent and who went first.
constexpr std::int64_t IdentitySchema = 2;
constexpr std::int64_t GroupsSchema = 3;
constexpr std::int64_t SharedSchema = 4;
constexpr std::int64_t GroupConditionsSchema = 5;
constexpr std::int64_t MarkedSchema = 6;
constexpr std::int64_t OpponentSchema = 7;

// Takes the schema of `database` from version `from` to SchemaVersion, a step at a time, each
// setting the version it made; within the caller's transaction, with foreign keys off.
void migrate(Database& database, std::int64_t from);

// Raise RecordError, giving the reason alone, where the database `schema` of `database`
// (read within an OutsideReading) is not a record of `version` as Zorvel makes it; only such
// a file is read. Its schema: a table missing, a view or a trigger where Zorvel keeps a
// table, a table, index or column Zorvel never makes.
void checkOutsideSchema(Database& database, const std::string& schema, std::int64_t version);
// Its texts, with a schema as Zorvel makes it: one longer than Zorvel writes.
void checkOutsideTexts(Database& database, const std::string& schema, std::int64_t version);

} // namespace zorvel::record
