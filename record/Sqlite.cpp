#include "record/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

namespace zorvel::record {
namespace {

// The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) becomes 5
// (SQLITE_BUSY). The message belongs to the connection's latest failure, so no other call on it
// may come between the failure and this.
[[noreturn]] void raise(sqlite3* database, int result) {
    throw SqliteError(result & 0xFF,
                      database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result));
}

// A path as the file name of an SQLite URI: every byte but the unreserved ones escaped, so that
// none is read as the URI's own ('?', '#', '%') and a separator of any system stays one.
std::string uriPath(const std::string& path) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string escaped;
    // The byte must be unsigned: a negative char would give the shift below a negative index into
    // Digits. A space, 0x20, becomes "%20".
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

// How often SQLite asks whether to go on (a Cancel, a reading's bound of work), in steps of its
// virtual machine: often enough for a Cancel to be felt at once, seldom enough to cost nothing.
constexpr int StepsPerCheck = 1000;
// What reading a file from outside may cost: a fixed part for what any file costs (its schema,
// the statements' setting up), and a part by its size. Reading a copy of Zorvel's, an import or
// a backup takes under two steps per byte of it (1.4 for a copy of 10,000 games); a file that
// asks some twenty times more was made to.
constexpr std::int64_t FixedSteps = 10'000'000;
constexpr std::int64_t StepsPerByte = 32;

// Bounds of everything a statement may ask, far beyond what the program's own statements ask,
// and far below SQLite's own.
constexpr std::pair<int, int> OutsideLimits[] = {
    {SQLITE_LIMIT_SQL_LENGTH, 100'000},       {SQLITE_LIMIT_COLUMN, 100},
    {SQLITE_LIMIT_EXPR_DEPTH, 100},           {SQLITE_LIMIT_COMPOUND_SELECT, 8},
    {SQLITE_LIMIT_VDBE_OP, 100'000},          {SQLITE_LIMIT_FUNCTION_ARG, 16},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000}, {SQLITE_LIMIT_VARIABLE_NUMBER, 100},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},          {SQLITE_LIMIT_WORKER_THREADS, 0},
};

// Whether the last reading from outside on this thread was stopped for its work: a statement
// interrupted otherwise (a reading the player cancelled) was not.
thread_local bool lastReadingStopped = false;

int configuration(sqlite3* database, int option, int value) {
    int now = 0;
    sqlite3_db_config(database, option, value, &now);
    return now;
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

// Called from the constructors, where a throw means that the destructor does not run, so a failed
// open has to close the handle itself.
void Database::open(const std::string& name, int flags, int busyMilliseconds) {
    const int result = sqlite3_open_v2(name.c_str(), &handle_, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and its message lives in that
        // handle: it is copied into the error before the close.
        const SqliteError error(result & 0xFF, handle_ != nullptr ? sqlite3_errmsg(handle_)
                                                                  : sqlite3_errstr(result));
        sqlite3_close(handle_);
        throw error;
    }
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, busyMilliseconds);
}

Database::~Database() {
    // This form of close lets a connection with unfinalized statements linger until the last of
    // them is finalized, instead of refusing to close.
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

// A result of 0 can also mean no row or a NULL.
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
    watchProgress();
}

void Database::watchProgress() {
    const bool watched = stop_ != nullptr || checksLeft_.has_value();
    sqlite3_progress_handler(handle_, watched ? StepsPerCheck : 0,
                             watched ? &Database::progress : nullptr, this);
}

int Database::progress(void* database) {
    auto& self = *static_cast<Database*>(database);
    if (self.stop_ && self.stop_->load())
        return 1;
    if (self.checksLeft_ && --*self.checksLeft_ < 0) {
        lastReadingStopped = true;
        return 1;
    }
    return 0;
}

void Database::copyContentFrom(Database& source) {
    sqlite3_backup* copy = sqlite3_backup_init(handle_, "main", source.handle_, "main");
    if (copy == nullptr)
        raise(handle_, sqlite3_errcode(handle_));
    // -1 asks for all pages in a single step.
    const int step = sqlite3_backup_step(copy, -1);
    // Finishing frees the backup whether or not the step succeeded, so it comes before either
    // result can raise.
    const int finish = sqlite3_backup_finish(copy);
    if (step != SQLITE_DONE)
        raise(handle_, step);
    if (finish != SQLITE_OK)
        raise(handle_, finish);
}

Statement::Statement(Database& database, const std::string& sql) : database_(database.handle()) {
    // The length counts the closing zero byte, which spares SQLite a copy of the text. On failure
    // SQLite leaves the statement null, so raising from the constructor leaks nothing.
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
    // SQLITE_TRANSIENT has SQLite copy the bytes at once, so `value` may be a temporary. Passing
    // the length keeps zero bytes inside it.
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

// Bindings are cleared afterwards, so every parameter must be bound again before the next run; one
// left out counts as NULL.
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

int Statement::columns() const {
    return sqlite3_column_count(statement_);
}

std::string Statement::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the converted bytes. NULL reads as an empty string.
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes != nullptr
               ? std::string(reinterpret_cast<const char*>(bytes),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

OutsideReading::OutsideReading(Database& database, std::int64_t longestValue,
                               std::int64_t fileBytes)
    : database_(database) {
    sqlite3* handle = database_.handle();
    limitsBefore_.emplace_back(
        SQLITE_LIMIT_LENGTH,
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH,
                      static_cast<int>(std::min<std::int64_t>(longestValue, 1'000'000'000))));
    for (const auto& [limit, value] : OutsideLimits)
        limitsBefore_.emplace_back(limit, sqlite3_limit(handle, limit, value));
    defensiveBefore_ = configuration(handle, SQLITE_DBCONFIG_DEFENSIVE, -1);
    trustedSchemaBefore_ = configuration(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1);
    configuration(handle, SQLITE_DBCONFIG_DEFENSIVE, 1);
    configuration(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    lastReadingStopped = false;
    database_.checksLeft_ =
        (FixedSteps + StepsPerByte * std::max<std::int64_t>(fileBytes, 0)) / StepsPerCheck;
    database_.watchProgress();
}

OutsideReading::~OutsideReading() {
    database_.checksLeft_.reset();
    database_.watchProgress();
    sqlite3* handle = database_.handle();
    configuration(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, trustedSchemaBefore_);
    configuration(handle, SQLITE_DBCONFIG_DEFENSIVE, defensiveBefore_);
    for (const auto& [limit, value] : limitsBefore_)
        sqlite3_limit(handle, limit, value);
}

bool OutsideReading::stopped(const SqliteError& error) {
    return error.code() == SQLITE_INTERRUPT && lastReadingStopped;
}

Transaction::Transaction(Database& database) : database_(database) {
    // Takes the write lock at once, so that waiting for another writer happens here and not at the
    // first write halfway through. Transactions of this kind do not nest.
    database_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Calls SQLite directly because Database::exec can throw, which in a destructor would end the
    // program.
    if (!done_)
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    database_.exec("COMMIT");
    // Set only after COMMIT has succeeded: if it raises, the destructor still rolls back.
    done_ = true;
}

// A database file as SQLite's URI names it with `parameters`. Every byte of the path but the
// plain ones is escaped, so that no "?", "#" or "%" of a folder's name reads as part of the URI.
std::string uriOf(const std::string& path, const std::string& parameters) {
    std::string uri = "file:";
    // An empty authority, so that a path beginning with two slashes keeps them.
    if (path.rfind("//", 0) == 0)
        uri += "//";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') ||
            std::string_view("-._~/").find(c) != std::string::npos) {
            uri += c;
        } else {
            constexpr char Digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += Digits[byte >> 4];
            uri += Digits[byte & 0xF];
        }
    }
    return uri + "?" + parameters;
}

} // namespace zorvel::record
