#pragma once

#include "record/GameRecord.h"
#include "record/WorkProgress.h"

#include <cstddef>
#include <string>

namespace zorvel::record {

// What an import did with the games of its file.
struct ImportSummary {
    // The games the record did not hold, now in it.
    std::size_t added = 0;
    // The games it held already: a game is known by its identity wherever it went.
    std::size_t alreadyThere = 0;
};

// Adds to `into` the games it does not hold yet from another record of Zorvel's (another
// computer's "games.sqlite3", a backup copy of one; any schema up to this program's) or from a
// CSV file gamesCsv wrote: all of them in one transaction, or none. Importing a file again adds
// nothing.
//
// Another record is read as it stands, never written nor opened through a link: each game with
// its identity, times, result, note, opponent, who went first, cards drawn in order, cards left and
// groups, under its deck's name and version (its digest, and its list). A game of the first schema,
// which had no identities, is the game `into` holds of the same deck, version, times, result and
// cards drawn (its record gave it an identity on the way to the next schema), or else gets an
// identity of what it is, the same at every import.
//
// A CSV file holds less: its game takes the version its Version column names (the digest of the
// list, which the CSV lacks: the version's list is the one `into` knows for it, else not known
// until a record brings it), the cards drawn and the note as readCsvText reads them, and no cards
// left or groups. The Computer column is read past; an export without the columns Opponent and
// Went first says neither.
//
// Raises RecordError, naming the file and the line of the CSV file or the table of the record
// at fault, for anything else: no regular file, no record or export of Zorvel's, a record of a
// newer Zorvel, a field not as Zorvel writes it (times as utcText gives them, a result "won" or
// "lost", an identity of 32 hexadecimal digits, a version of 16). Then nothing is added.
//
// `progress`, where given, counts the games read and stops the import at its Cancel
// (WorkCancelled, nothing added); `into` is then best made to stop with it (stopWhen).
ImportSummary importGames(GameRecord& into, const std::string& path,
                          WorkProgress* progress = nullptr);

} // namespace zorvel::record
