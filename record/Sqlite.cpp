#include "record/Sqlite.h"

#include <sqlite3.h>

namespace zorvel::record {
namespace {

[[noreturn]] void raise(sqlite3* database, int result) {
    throw SqliteError(result & 0xFF,
                      database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result));
}

} // namespace

Database::Database(const std::string& path, int busyMilliseconds) {
    // URIs let a database be attached read-only and unlocked (another computer's copy of its
    // games); a path that does not begin with "file:", as every path of ours, stays a path.
    const int result = sqlite3_open_v2(path.c_str(), &handle_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                           SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI,
                                       nullptr);
    if (result != SQLITE_OK) {
        const SqliteError error(result & 0xFF, handle_ != nullptr ? sqlite3_errmsg(handle_)
                                                                  : sqlite3_errstr(result));
        sqlite3_close(handle_);
        throw error;
    }
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, busyMilliseconds);
}

Database::~Database() {
    sqlite3_close_v2(handle_);
}

void Database::exec(const std::string& sql) {
    const int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        raise(handle_, result);
}

std::string Database::text(const std::string& sql) {
    Statement query(*this, sql);
    return query.step() ? query.text(0) : std::string();
}

std::int64_t Database::number(const std::string& sql) {
    Statement query(*this, sql);
    return query.step() ? query.number(0) : 0;
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(handle_);
}

std::int64_t Database::changes() const {
    return sqlite3_changes64(handle_);
}

Statement::Statement(Database& database, const std::string& sql) : database_(database.handle()) {
    check(sqlite3_prepare_v2(database_, sql.c_str(), static_cast<int>(sql.size() + 1), &statement_,
                             nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::check(int result) const {
    if (result != SQLITE_OK)
        raise(database_, result);
}

void Statement::bind(int parameter, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, parameter, value));
}

void Statement::bind(int parameter, const std::string& value) {
    check(sqlite3_bind_text(statement_, parameter, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
}

void Statement::bindNull(int parameter) {
    check(sqlite3_bind_null(statement_, parameter));
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    raise(database_, result);
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::number(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes != nullptr
               ? std::string(reinterpret_cast<const char*>(bytes),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!done_)
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    database_.exec("COMMIT");
    done_ = true;
}

} // namespace zorvel::record
