#include "record/RecordFolder.h"

#include "base/Files.h"
#include "base/PathText.h"
#include "base/RandomId.h"
#include "base/UtcTime.h"

#include "record/GameFields.h"
#include "record/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zorvel::record {
namespace {

constexpr std::string_view CopyPrefix = "games-";
// How a notice that only reassures ends.
constexpr const char* NothingToDo = "No game was lost; nothing needs to be done.";
constexpr std::string_view CopySuffix = ".sqlite3";
// Long enough for any synchronisation to finish a file, short enough to be told while the
// other computer is still at hand.
constexpr std::int64_t UnreadableForLongSeconds = 24 * 60 * 60;

// 32 hexadecimal digits, as newComputerId draws them.
bool isComputerId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The computer whose copy a file of the folder is, by its name; nothing for any other file
// (a temporary of a copy under way, the tool's own files, the player's).
std::optional<std::string> computerOfCopy(std::string_view name) {
    if (name.size() != CopyPrefix.size() + 32 + CopySuffix.size() ||
        name.substr(0, CopyPrefix.size()) != CopyPrefix ||
        name.substr(name.size() - CopySuffix.size()) != CopySuffix)
        return std::nullopt;
    const std::string_view id = name.substr(CopyPrefix.size(), 32);
    if (!isComputerId(id))
        return std::nullopt;
    return std::string(id);
}

// Keeps a word for the player, said the next time the folder is read.
void keepNotice(Database& db, const std::string& notice) {
    Statement keep(db, "UPDATE this_record SET notice = ?1");
    keep.bind(1, notice);
    keep.run();
}

// This computer's copy of its games, as it last stood, attached to the record's connection for
// a look before it is written again.
class OwnCopyLook {
public:
    OwnCopyLook(Database& db, const std::string& uri) : db_(db) {
        Statement attach(db_, "ATTACH DATABASE ?1 AS own_copy");
        attach.bind(1, uri);
        attach.run();
    }
    OwnCopyLook(const OwnCopyLook&) = delete;
    OwnCopyLook& operator=(const OwnCopyLook&) = delete;
    ~OwnCopyLook() {
        sqlite3_exec(db_.handle(), "DETACH DATABASE own_copy", nullptr, nullptr, nullptr);
    }

private:
    Database& db_;
};

// What tells one arrival of a copy from the next, without opening it.
std::string versionText(const files::FileVersion& version) {
    return std::to_string(version.size) + " " + std::to_string(version.changed);
}

// The tables whose rows belong to one game each, by its row.
const std::set<std::string> PartsOfGames{"drawn", "left_in_deck", "game_groups",
                                         "game_group_cards"};

// A copy begins as the record's own schema, whatever its version: the tables, their indexes and
// the version, read from the record attached to the copy's connection, which it leaves detached.
class RecordSchemaCopy {
public:
    explicit RecordSchemaCopy(Database& made) : made_(made) {
        Statement schema(made_,
                         "SELECT type, name, sql FROM record.sqlite_schema"
                         " WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%' ORDER BY rowid");
        std::vector<std::string> statements;
        while (schema.step()) {
            // The games first: their parts go with them.
            if (schema.text(0) == "table")
                tables_.insert(schema.text(1) == "games" ? tables_.begin() : tables_.end(),
                               schema.text(1));
            statements.push_back(schema.text(2));
        }
        schema.reset();
        for (const std::string& statement : statements)
            made_.exec(statement);
        made_.exec("PRAGMA main.user_version = " +
                   std::to_string(made_.number("PRAGMA record.user_version")));
    }
    RecordSchemaCopy(const RecordSchemaCopy&) = delete;
    RecordSchemaCopy& operator=(const RecordSchemaCopy&) = delete;
    ~RecordSchemaCopy() {
        sqlite3_exec(made_.handle(), "DETACH DATABASE record", nullptr, nullptr, nullptr);
    }

    const std::vector<std::string>& tables() const { return tables_; }

private:
    Database& made_;
    std::vector<std::string> tables_;
};

} // namespace

RecordFolder::RecordFolder(std::string folder, Computer self)
    : folder_(std::move(folder)), self_(std::move(self)) {}

std::string RecordFolder::copyOf(const std::string& computerId) const {
    const bool ended =
        !folder_.empty() && pathSeparators().find(folder_.back()) != std::string::npos;
    return folder_ + (ended ? "" : std::string(1, pathSeparators().front())) +
           std::string(CopyPrefix) + computerId + std::string(CopySuffix);
}

void RecordFolder::check() const {
    if (!files::exists(folder_))
        throw RecordError("The record folder " + folder_ +
                          " cannot be used: it is not there (a drive taken away, or the folder "
                          "moved or removed)");
    if (!files::isPrivateFolder(folder_))
        throw RecordError("The record folder " + folder_ +
                          " cannot be used: it is not the user's own folder alone (it belongs "
                          "to another user, or other users may write to it)");
}

std::string RecordFolder::claimedId(Database& db) const {
    std::string id = db.text("SELECT computer FROM this_record");
    if (isComputerId(id))
        return id;
    Transaction claim(db);
    id = db.text("SELECT computer FROM this_record");
    if (isComputerId(id))
        return id;
    // An identity changed by hand in the record, which no file of the folder may be named by.
    const std::string malformed = id;
    // Taken over once: from now on the record decides, whatever the settings hold.
    const bool takenOver = isComputerId(self_.id);
    id = takenOver ? self_.id : newComputerId();
    // A row taken away by hand comes back with a mark of its own.
    Statement keep(db, "INSERT INTO this_record (only, mark, computer)"
                       " VALUES (1, lower(hex(randomblob(16))), ?1)"
                       " ON CONFLICT (only) DO UPDATE SET computer = excluded.computer");
    keep.bind(1, id);
    keep.run();
    if (!malformed.empty())
        keepNotice(db, "This computer's identity in its record of games (" + malformed +
                           ") is not one Zorvel made, so its games could not be shared under "
                           "it. It now shares them as " +
                           copyOf(id) + ".");
    else if (!takenOver && !self_.id.empty())
        keepNotice(db, "This computer's identity in QUILLOX.INI (ComputerId=" + self_.id +
                           ") is not one Zorvel made, so its games were not shared. It now "
                           "shares them as " +
                           copyOf(id) + "; the key is no longer read.");
    claim.commit();
    return id;
}

std::string RecordFolder::computerId(GameRecord& record) const {
    return failingAs<RecordError>(record.path() + ": ",
                                  [&] { return claimedId(record.database()); });
}

bool RecordFolder::writtenElsewhere(Database& db, const std::string& copy,
                                    std::int64_t bytes) const {
    try {
        // Read as every file from outside: another record may have written it.
        const OutsideReading bounded(db, MaxRecordValueBytes, bytes);
        const OwnCopyLook look(db, uriOf(copy, "mode=ro&immutable=1"));
        const std::int64_t schema = db.number("PRAGMA own_copy.user_version");
        // One that cannot be read is one still arriving, or none: this computer's next copy
        // replaces it as before.
        if (schema < SharedSchema || schema > SchemaVersion)
            return false;
        // An earlier Zorvel's copy names no record.
        if (schema >= MarkedSchema) {
            const std::string mark = db.text("SELECT mark FROM own_copy.this_record");
            if (!mark.empty() && mark != db.text("SELECT mark FROM main.this_record"))
                return true;
        }
        // This computer's games that the record never had, not even to remove them: another
        // computer with this record's copy played them.
        return db.number("SELECT EXISTS (SELECT 1 FROM own_copy.games g WHERE g.computer = ''"
                         " AND g.game NOT IN (SELECT game FROM main.games)"
                         " AND g.game NOT IN (SELECT game FROM main.changes))") != 0;
    } catch (const SqliteError&) {
        return false;
    }
}

std::string RecordFolder::ownIdentityKept(Database& db, const std::string& id,
                                          std::int64_t now) const {
    const std::string copy = copyOf(id);
    if (!files::exists(copy))
        return id;
    // Read before the copy is opened, as every other computer's copy.
    const files::FileVersion found = files::versionOf(copy);
    const std::string version = versionText(found);
    if (!writtenElsewhere(db, copy, found.size))
        return id;
    // The copy stays the other record's, under the identity it shares; this computer takes its
    // games in as that computer's and goes on under a new one.
    const std::string fresh = newComputerId();
    try {
        takeIn(db, now, copy, id, fresh, version, found.size);
    } catch (const Unreadable&) {
        return id;
    } catch (const Refused&) {
        // Not as Zorvel writes one: this computer's next copy replaces it.
        return id;
    }
    Transaction move(db);
    Statement keep(db, "UPDATE this_record SET computer = ?1 WHERE computer = ?2");
    keep.bind(1, fresh);
    keep.bind(2, id);
    keep.run();
    // Another connection to the record (the window's, a publish) found it first.
    if (db.changes() == 0)
        return db.text("SELECT computer FROM this_record");
    keepNotice(db, "This computer's copy in the record folder, " + copy +
                       ", was also written by another record of games: a program folder or a "
                       "record copied from this computer to another, or a record made anew "
                       "here. Its games were taken into this record, and this computer now "
                       "shares its own as " +
                       copyOf(fresh) + ". " + NothingToDo);
    move.commit();
    return fresh;
}

void RecordFolder::publish(const std::string& recordPath) const {
    check();
    const std::string id = failingAs<RecordError>(
        "The copy of this computer's games in " + folder_ + " could not be published: ", [&] {
            // A connection of its own that may write the record, never make it.
            Database record(uriOf(recordPath, "mode=rw"), GameRecord::BusyWaitMilliseconds);
            record.exec("PRAGMA foreign_keys = ON");
            return ownIdentityKept(record, claimedId(record), millisecondsNow());
        });
    const std::string copy = copyOf(id);
    // What a publish killed halfway left, in the folder that every computer receives, goes at
    // the next one, however lately it was left.
    files::removeUnheldTemporaries(copy);
    // The user's alone before SQLite fills it (the record is made so by the record), and held
    // until the copy stands.
    const files::HeldTemporary held(copy);
    const std::string& temporary = held.path();
    if (temporary.empty())
        throw RecordError("The copy of this computer's games " + copy +
                          " could not be published: the folder takes no new file (see that "
                          "it may be written and that its drive has room)");
    try {
        failingAs<RecordError>(
            "The copy of this computer's games " + copy + " could not be published: ", [&] {
                Database made(temporary, GameRecord::BusyWaitMilliseconds);
                // No journal beside it: the folder is the synchronisation tool's to carry.
                made.exec("PRAGMA journal_mode = MEMORY");
                // Read alone: the copy's transaction never holds the record's write lock, which the
                // window's changes take.
                Statement attach(made, "ATTACH DATABASE ?1 AS record");
                attach.bind(1, uriOf(recordPath, "mode=ro"));
                attach.run();
                const RecordSchemaCopy schema(made);
                Transaction transaction(made);
                // Another computer's game travels in its own computer's copy, unless it was brought
                // back here: its own computer may have let it go meanwhile. Where the record holds
                // no other computer's game, every table is copied whole, as fast as SQLite copies.
                const bool othersHeld =
                    made.number(
                        "SELECT EXISTS (SELECT 1 FROM record.games WHERE computer <> '')") != 0;
                for (const std::string& table : schema.tables()) {
                    if (table == "computers" || table == "this_record")
                        continue;
                    // Under the same row numbers, so that every reference stays as it was.
                    std::string rows =
                        "INSERT INTO main.\"" + table + "\" SELECT * FROM record.\"" + table + "\"";
                    if (othersHeld && table == "games")
                        rows += " WHERE computer = '' OR game IN (SELECT game FROM record.changes"
                                " WHERE kind = 'presence' AND value = 'present' AND computer = '')";
                    else if (othersHeld && PartsOfGames.count(table))
                        rows += " WHERE game IN (SELECT id FROM main.games)";
                    made.exec(rows);
                }
                // The copy names its record and its computer: nothing the player is yet to hear.
                Statement named(made, "INSERT INTO main.this_record (only, mark, computer)"
                                      " SELECT 1, mark, ?1 FROM record.this_record");
                named.bind(1, id);
                named.run();
                Statement name(made, "INSERT INTO main.computers (id, name) VALUES (?1, ?2)");
                name.bind(1, id);
                name.bind(2, self_.name);
                name.run();
                transaction.commit();
            });
        if (!files::moveOver(temporary, copy))
            throw RecordError("The copy of this computer's games " + copy +
                              " could not be replaced");
    } catch (...) {
        files::removeFile(temporary);
        throw;
    }
}

services::MessageKind RecordFolder::noticeKind(std::string_view notice) {
    return notice.ends_with(NothingToDo) ? services::MessageKind::Information
                                         : services::MessageKind::Warning;
}

std::size_t RecordFolder::otherCopies(GameRecord& record) const {
    // Read, not claimed: where the record keeps no identity yet, the settings' one is taken over.
    std::string self = failingAs<RecordError>(record.path() + ": ", [&] {
        return record.database().text("SELECT computer FROM this_record");
    });
    if (!isComputerId(self))
        self = self_.id;
    std::size_t copies = 0;
    for (const std::string& name : files::regularFilesIn(folder_))
        if (const auto computer = computerOfCopy(name); computer && *computer != self)
            ++copies;
    return copies;
}

std::vector<std::string> RecordFolder::readInto(GameRecord& record, std::int64_t now) const {
    check();
    std::vector<std::string> notices;
    failingAs<RecordError>(record.path() + ": ", [&] {
        Database& db = record.database();
        // This computer's copy first: where another record wrote it, its games come in too.
        const std::string claimed = claimedId(db);
        const std::string self = ownIdentityKept(db, claimed, record.clock_());
        bool changed = self != claimed;
        if (const std::string notice = db.text("SELECT notice FROM this_record"); !notice.empty()) {
            db.exec("UPDATE this_record SET notice = ''");
            notices.push_back(notice);
        }
        struct Known {
            std::string copyRead;
            std::int64_t unreadableSince = 0;
            bool said = false;
        };
        std::map<std::string, Known> known;
        Statement knownQuery(
            db, "SELECT id, copy_read, unreadable_since, unreadable_said FROM computers");
        while (knownQuery.step())
            known[knownQuery.text(0)] = {knownQuery.text(1), knownQuery.number(2),
                                         knownQuery.number(3) != 0};
        knownQuery.reset();
        for (const std::string& name : files::regularFilesIn(folder_)) {
            const auto computer = computerOfCopy(name);
            if (!computer || *computer == self)
                continue;
            const std::string copy = copyOf(*computer);
            // Read before the copy is opened: a copy replaced meanwhile is read again next time.
            const files::FileVersion found = files::versionOf(copy);
            const std::string version = versionText(found);
            const Known& was = known[*computer];
            // A copy read, or refused, is read again once it changed.
            if (was.copyRead == version)
                continue;
            try {
                changed = takeIn(db, record.clock_(), copy, *computer, self, version, found.size) ||
                          changed;
            } catch (const Refused& refused) {
                // Told of at once, and once until a copy of that computer is read again.
                Statement mark(db, "INSERT INTO computers (id, copy_read, unreadable_since,"
                                   " unreadable_said) VALUES (?1, ?2, ?3, 1) ON CONFLICT (id)"
                                   " DO UPDATE SET copy_read = excluded.copy_read,"
                                   " unreadable_since = excluded.unreadable_since,"
                                   " unreadable_said = 1");
                mark.bind(1, *computer);
                mark.bind(2, version);
                mark.bind(3, was.unreadableSince != 0 ? was.unreadableSince : now);
                mark.run();
                if (!was.said)
                    notices.push_back("Another computer's copy of its games " + copy +
                                      " was not read: it is not as Zorvel writes one (" +
                                      refused.why +
                                      "). It is read again when it changes; only Zorvel should "
                                      "write its files in the record folder.");
            } catch (const Unreadable& unreadable) {
                const std::int64_t since = was.unreadableSince != 0 ? was.unreadableSince : now;
                const bool say = !was.said && now - since >= UnreadableForLongSeconds;
                Statement mark(db, "INSERT INTO computers (id, unreadable_since, unreadable_said)"
                                   " VALUES (?1, ?2, ?3) ON CONFLICT (id) DO UPDATE"
                                   " SET unreadable_since = excluded.unreadable_since,"
                                   " unreadable_said = excluded.unreadable_said");
                mark.bind(1, *computer);
                mark.bind(2, since);
                mark.bind(3, std::int64_t{was.said || say});
                mark.run();
                if (say)
                    notices.push_back("Another computer's copy of its games " + copy +
                                      " could not be read since " + utcText(since) + " (" +
                                      unreadable.why +
                                      "). Its games are read as soon as it can be; only Zorvel "
                                      "should write its files in the record folder.");
            }
        }
        if (changed)
            record.changed();
    });
    return notices;
}

std::vector<OtherComputer> RecordFolder::otherComputers(GameRecord& record) {
    return failingAs<RecordError>(record.path() + ": ", [&] {
        Statement query(record.database(), "SELECT c.id, coalesce(nullif(c.name, ''), c.id),"
                                           " (SELECT COUNT(*) FROM games g WHERE g.computer = c.id)"
                                           " FROM computers c ORDER BY 2, 1");
        std::vector<OtherComputer> computers;
        while (query.step())
            computers.push_back({query.text(0), query.text(1), static_cast<int>(query.number(2))});
        return computers;
    });
}

std::string newComputerId() {
    // Drawn as a game's identity is, and as unlikely to meet another.
    return randomId();
}

} // namespace zorvel::record
