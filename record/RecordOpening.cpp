#include "record/GameRecord.h"

#include "base/Files.h"
#include "base/PathText.h"
#include "base/UtcTime.h"

#include "record/Sqlite.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zorvel::record {
namespace {

// A file that is no database, or one whose own check finds it damaged: moved aside, and a new
// one started. Nothing else is damage: a schema this SQLite cannot parse (a view of a newer
// SQLite the player added), a lock or a folder that cannot be written leave the file as it is.
struct Damaged {};

constexpr std::int64_t SqliteHeaderBytes = 100;

// A row that breaks a rule of its table (a CHECK, a NOT NULL) is the content's, not damage to
// the file: the record opens, and reads such a row as best it can.
bool isConstraintFinding(const std::string& finding) {
    return finding.rfind("CHECK constraint failed", 0) == 0 ||
           finding.rfind("NULL value in ", 0) == 0;
}

bool isDamage(const SqliteError& error) {
    return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
}

// Whether SQLite's own check finds the file whole. Making the check reads the schema: one this
// SQLite cannot parse fails there (SqliteError), and is no damage. Once the check runs, what it
// finds or fails on is.
bool undamaged(Database& database) {
    Statement check(database, "PRAGMA quick_check");
    try {
        while (check.step())
            if (!isConstraintFinding(check.text(0)) && check.text(0) != "ok")
                return false;
    } catch (const SqliteError& error) {
        if (isDamage(error))
            return false;
        throw;
    }
    return true;
}

} // namespace

std::string GameRecord::userDatabase() {
    const std::string folder = files::programDataFolder();
    return folder.empty() ? folder : folder + "games.sqlite3";
}

GameRecord::GameRecord(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {}

bool GameRecord::isOneOfItsFiles(const std::string& path) const {
    for (const char* beside : {"", "-wal", "-shm", "-journal"})
        if (files::sameFile(path, path_ + beside))
            return true;
    return false;
}

GameRecord::~GameRecord() = default;

void GameRecord::stopWhen(const std::atomic<bool>* flag) {
    stop_ = flag;
    if (database_)
        database_->stopWhen(flag);
}

std::optional<std::string> GameRecord::takeMovedAside() {
    return std::exchange(movedAside_, std::nullopt);
}

Database& GameRecord::database() {
    if (!database_)
        open();
    return *database_;
}

void GameRecord::open() {
    const std::string folder = folderPart(path_);
    if (!folder.empty() && !files::createPrivateFolder(folder))
        throw RecordError("The record of games cannot be kept in " + folder +
                          ": it is not the user's own folder alone");
    auto tryOpen = [this] {
        // The journals SQLite makes beside the file take its rights: the user's alone.
        if (!files::makePrivateFile(path_))
            throw RecordError("The record of games " + path_ + " is not the user's own file");
        // A file shorter than the header every database begins with is none.
        if (const auto size = files::versionOf(path_).size; size > 0 && size < SqliteHeaderBytes)
            throw Damaged{};
        // Never through a link: nobody else's file is read or written as the record.
        auto database = std::make_unique<Database>(path_, BusyWaitMilliseconds);
        // The version needs no schema: a newer program's record is known before anything of it
        // is parsed, and a file whose header cannot even give it (no database, or one cut
        // shorter than its header says) is damaged.
        std::int64_t version = 0;
        try {
            version = database->number("PRAGMA user_version");
        } catch (const SqliteError& error) {
            if (isDamage(error))
                throw Damaged{};
            throw;
        }
        if (version > SchemaVersion)
            throw RecordError(path_ + " was made by a newer Zorvel");
        if (version < 0)
            throw RecordError(path_ + " is no record of games this Zorvel knows");
        if (!undamaged(*database))
            throw Damaged{};
        // Two programs beginning a record at once race for the change of its journal, and
        // SQLite answers the loser at once (waiting there could deadlock): it tries again
        // within the usual wait.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyWaitMilliseconds);
        for (;;) {
            try {
                database->text("PRAGMA journal_mode = WAL");
                break;
            } catch (const SqliteError& error) {
                if (error.code() != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Another program may be making the same schema: the version is read again once this
        // one holds the write lock, and each step is taken once.
        if (version < SchemaVersion) {
            database->exec("PRAGMA foreign_keys = OFF");
            Transaction migration(*database);
            const auto now = database->number("PRAGMA user_version");
            if (now < 0 || now > SchemaVersion)
                throw RecordError(path_ + " was changed by another program while it was opened");
            migrate(*database, now);
            migration.commit();
        }
        database->exec("PRAGMA foreign_keys = ON");
        database->stopWhen(stop_);
        database_ = std::move(database);
    };
    failingAs<RecordError>(path_ + ": ", [&] {
        try {
            try {
                tryOpen();
                return;
            } catch (const Damaged&) {
            }
            moveAside();
            tryOpen();
        } catch (const Damaged&) {
            throw RecordError(path_ + " cannot be used as the record of games");
        }
    });
}

void GameRecord::moveAside() {
    std::string aside = path_ + ".damaged-" + utcFileStamp(secondsNow());
    for (int attempt = 2; files::exists(aside); ++attempt)
        aside = path_ + ".damaged-" + utcFileStamp(secondsNow()) + "-" + std::to_string(attempt);
    if (!files::renameFile(path_, aside))
        throw RecordError(path_ + " is damaged and cannot be moved aside");
    for (const char* journal : {"-wal", "-shm"})
        if (files::exists(path_ + journal))
            files::renameFile(path_ + journal, aside + journal);
    movedAside_ = aside;
}

void GameRecord::checkCopy(const std::string& copy) {
    readingOutsideRecord<RecordError>(copy, [&] {
        Database source(copy, Database::Reading::Immutable, BusyWaitMilliseconds);
        const OutsideReading bounded(source, MaxRecordValueBytes, files::versionOf(copy).size);
        const std::int64_t version = source.number("PRAGMA user_version");
        if (version > SchemaVersion)
            throw RecordError(copy + " was made by a newer Zorvel");
        if (version < 1)
            throw RecordError(copy + " is no record of games this Zorvel knows");
        if (!undamaged(source))
            throw RecordError(copy + " is damaged");
        try {
            checkOutsideSchema(source, "main", version);
            checkOutsideTexts(source, "main", version);
        } catch (const RecordError& error) {
            throw RecordError(copy + " is no record of games: " + error.what());
        }
    });
}

void GameRecord::replaceContentWith(const std::string& copy) {
    checkCopy(copy);
    failingAs<RecordError>(
        "The record of games " + path_ + " could not be restored from " + copy + ": ", [&] {
            Database source(copy, Database::Reading::Immutable, BusyWaitMilliseconds);
            database().copyContentFrom(source);
        });
    // A copy made by an earlier Zorvel is brought up to this one's schema by opening it again
    // at once: every other connection to the record then reads this one's schema.
    database_.reset();
    database();
    changed();
}

} // namespace zorvel::record
