#include "record/Sqlite.h"

#include <sqlite3.h>

namespace zorvel::record {
namespace {

[[noreturn]] void raise(sqlite3* database, int result) {
    throw SqliteError(result & 0xFF,
                      database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result));
}

// A path as the file name of an SQLite URI: every byte but the unreserved ones escaped, so that
// none is read as the URI's own ('?', '#', '%') and a separator of any system stays one.
std::string uriPath(const std::string& path) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char byte : path) {
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            escaped += static_cast<char>(byte);
        } else {
            escaped += '%';
            escaped += Digits[byte >> 4];
            escaped += Digits[byte & 0xF];
        }
    }
    return escaped;
}

} // namespace

Database::Database(const std::string& path, int busyMilliseconds) {
    // URIs let a database be attached read-only and unlocked (another computer's copy of its
    // games); a path that does not begin with "file:", as every path of ours, stays a path.
    open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI,
         busyMilliseconds);
}

Database::Database(const std::string& path, Reading reading, int busyMilliseconds) {
    open("file:" + uriPath(path) +
             (reading == Reading::Immutable ? "?mode=ro&immutable=1" : "?mode=ro"),
         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, busyMilliseconds);
}

void Database::open(const std::string& name, int flags, int busyMilliseconds) {
    const int result = sqlite3_open_v2(name.c_str(), &handle_, flags, nullptr);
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
    // A statement too short for the progress handler to look still finds its transaction
    // refused here, at its beginning or its commit.
    if (stop_ && stop_->load())
        throw SqliteError(SQLITE_INTERRUPT, sqlite3_errstr(SQLITE_INTERRUPT));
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

void Database::stopWhen(const std::atomic<bool>* flag) {
    stop_ = flag;
    // Looked at every thousand steps of SQLite's machine: often enough for a Cancel to be
    // felt at once, seldom enough to cost nothing.
    sqlite3_progress_handler(
        handle_, flag ? 1000 : 0,
        flag ? +[](void*
                       stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }
             : nullptr,
        const_cast<std::atomic<bool>*>(flag));
}

void Database::copyContentFrom(Database& source) {
    sqlite3_backup* copy = sqlite3_backup_init(handle_, "main", source.handle_, "main");
    if (copy == nullptr)
        raise(handle_, sqlite3_errcode(handle_));
    const int step = sqlite3_backup_step(copy, -1);
    const int finish = sqlite3_backup_finish(copy);
    if (step != SQLITE_DONE)
        raise(handle_, step);
    if (finish != SQLITE_OK)
        raise(handle_, finish);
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
