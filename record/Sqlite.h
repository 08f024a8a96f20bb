#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zorvel::record {

// A thin owner of SQLite's C interface. The C++ wrapper Debian ships (SQLiteCpp) comes only
// built, and its classes hold standard containers, whose layout the checking build's debug
// mode changes: it cannot be linked there. The C interface has no such layout.

// What SQLite said: its result code and its words.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    // The primary result code (SQLITE_BUSY, SQLITE_CORRUPT, …).
    int code() const { return code_; }

private:
    int code_;
};

class Statement;

class Database {
public:
    // How another program's database is read, never written.
    enum class Reading {
        // As it stands with its journal, which SQLite reads and makes beside it where missing.
        WithJournal,
        // As a file that nobody changes: no journal is read, nor made beside it.
        Immutable,
    };

    // Opens or creates the file, never through a link; waits up to `busyMilliseconds` for
    // another connection's lock.
    Database(const std::string& path, int busyMilliseconds);
    // Opens the file to read it alone, never through a link.
    Database(const std::string& path, Reading reading, int busyMilliseconds);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    void exec(const std::string& sql);
    // The first column of the first row, as text (empty when there is none).
    std::string text(const std::string& sql);
    std::int64_t number(const std::string& sql);
    std::int64_t lastInsertId() const;
    // The rows the last statement inserted, changed or deleted.
    std::int64_t changes() const;
    // Gives this database the whole content of `source` in one step, through SQLite's backup:
    // readers see the old content or the new, never a mix.
    void copyContentFrom(Database& source);
    sqlite3* handle() const { return handle_; }
    // From now on a statement stops with SQLITE_INTERRUPT, its transaction rolled back, once
    // `*flag` is true (set from any thread), and no transaction begins or commits; nullptr:
    // never.
    void stopWhen(const std::atomic<bool>* flag);

private:
    friend class OutsideReading;

    void open(const std::string& name, int flags, int busyMilliseconds);
    // SQLite's one progress handler, asked for by a stop flag or by a reading's bound of work.
    void watchProgress();
    static int progress(void* database);

    sqlite3* handle_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    // While a file from outside is read: the progress handler's calls it may still cost.
    std::optional<std::int64_t> checksLeft_;
};

class Statement {
public:
    Statement(Database& database, const std::string& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1.
    void bind(int parameter, std::int64_t value);
    void bind(int parameter, const std::string& value);
    void bindNull(int parameter);
    void bind(int parameter, const std::optional<std::string>& value) {
        value ? bind(parameter, *value) : bindNull(parameter);
    }
    // True while there is a row to read.
    bool step();
    // Runs a statement that returns no rows, and makes it ready to run again.
    void run();
    void reset();
    std::int64_t number(int column) const;
    std::string text(int column) const;
    // How many columns its rows have.
    int columns() const;

private:
    void check(int result) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// A database file as SQLite's URI names it with `parameters` ("mode=ro"): every byte of the
// path but the plain ones escaped.
std::string uriOf(const std::string& path, const std::string& parameters);

// Runs `body` and gives back what it gives; where SQLite fails in it, raises `Error` with
// `context` before SQLite's reason: the one place where SQLite's failures become the caller's.
template <class Error, class Body>
decltype(auto) failingAs(const std::string& context, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const SqliteError& error) {
        throw Error(context + error.what());
    }
}

// A connection bounded while it reads a file from outside the record (another computer's copy,
// an import, a backup to restore), which may have been made to harm whoever reads it: from its
// making to its end, no value longer than `longestValue` bytes, no statement longer than ours,
// SQLite's defensive mode, no function a schema of the file names runs unless harmless, and no
// more work than a fixed multiple of the file's size. A statement that asks more fails with
// SQLITE_INTERRUPT (stopped() tells so), one that makes a longer value with SQLITE_TOOBIG.
// Whatever was bounded before is as it was after.
class OutsideReading {
public:
    OutsideReading(Database& database, std::int64_t longestValue, std::int64_t fileBytes);
    OutsideReading(const OutsideReading&) = delete;
    OutsideReading& operator=(const OutsideReading&) = delete;
    ~OutsideReading();

    // True where the error is a statement of the last reading on this thread, stopped for the
    // work it asked: the file asked more than its size could need, as StoppedWhy says.
    static bool stopped(const SqliteError& error);
    static constexpr const char* StoppedWhy =
        "it asks more work than a record of its size can need";

private:
    Database& database_;
    std::vector<std::pair<int, int>> limitsBefore_;
    int defensiveBefore_ = 0;
    int trustedSchemaBefore_ = 1;
};

// As failingAs, for the reading of a file from outside that is to be a record of games: one
// that asks more work than its size can need is no record.
template <class Error, class Body>
decltype(auto) readingOutsideRecord(const std::string& file, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const SqliteError& error) {
        if (OutsideReading::stopped(error))
            throw Error(file + " is no record of games: " + OutsideReading::StoppedWhy);
        throw Error(file + " cannot be read as a record of games: " + error.what());
    }
}

// Everything between its making and commit() is one change: whole or not at all.
class Transaction {
public:
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database& database_;
    bool done_ = false;
};

} // namespace zorvel::record
