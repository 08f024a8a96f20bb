/*
 * Keeps, for each deck, the choice of which versions' games count, in two tables: one row naming
 * the kind of choice, and one row for each chosen version. Reading and writing mirror each other,
 * and a deck without a row reads as a default VersionsCounted.
 */
#include "record/GameRecord.h"

#include "record/Matchups.h"
#include "record/Sqlite.h"

namespace zorvel::record {
namespace {

// These words are the stored values of the which column. Changing the first would send rows
// already kept past its test to the lookup of chosen versions.
constexpr const char* SinceLastChange = "since the last change";
constexpr const char* Chosen = "chosen";

} // namespace

VersionsCounted GameRecord::versionsCounted(const std::string& deckName) {
    return failingAs<RecordError>(path_ + ": ", [&] {
        const ReadMoment moment(*this);
        VersionsCounted counted;
        Statement which(database(), "SELECT which FROM versions_counted WHERE deck = ?");
        which.bind(1, deckName);
        if (!which.step())
            return counted;
        if (which.text(0) == SinceLastChange) {
            counted.which = VersionsCounted::Which::SinceLastChange;
            return counted;
        }
        Statement versions(database(),
                           "SELECT version FROM versions_counted_chosen WHERE deck = ?");
        versions.bind(1, deckName);
        while (versions.step())
            counted.chosen.insert(versions.text(0));
        // A row without chosen versions leaves the default in place, so Chosen is never returned
        // with an empty set.
        if (!counted.chosen.empty())
            counted.which = VersionsCounted::Which::Chosen;
        return counted;
    });
}

void GameRecord::keepVersionsCounted(const std::string& deckName, const VersionsCounted& counted) {
    failingAs<RecordError>("The versions counted could not be kept in " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        Statement forget(db, "DELETE FROM versions_counted WHERE deck = ?");
        forget.bind(1, deckName);
        forget.run();
        // Chosen with no versions is treated as no choice: the old row is deleted, none is
        // written, and the next read gives the default.
        const bool chosen =
            counted.which == VersionsCounted::Which::Chosen && !counted.chosen.empty();
        if (counted.which == VersionsCounted::Which::SinceLastChange || chosen) {
            Statement keep(db, "INSERT INTO versions_counted (deck, which) VALUES (?, ?)");
            keep.bind(1, deckName);
            keep.bind(2, std::string(chosen ? Chosen : SinceLastChange));
            keep.run();
        }
        if (chosen) {
            Statement add(db, "INSERT INTO versions_counted_chosen (deck, version) VALUES (?, ?)");
            for (const std::string& version : counted.chosen) {
                add.bind(1, deckName);
                add.bind(2, version);
                add.run();
            }
        }
        // The deletion and the inserts take effect together, and changed() is reached only once
        // the commit has succeeded.
        transaction.commit();
        changed();
    });
}

} // namespace zorvel::record
